#include "platform/failure.h"
#include "scripts/launch.h"
#include "scripts/launchtext.h"
#include "settings/profile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/selection.h"
#include "window/optionpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// A window on fakes whose emulator lives in "Program Files/MAME" of a temporary folder.
class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.emu.write(u"Program Files/MAME/MAME.EXE"_s, "emulator");
        dir = h.emu.dos(u"Program Files\\MAME"_s) + u'\\';
        w = &h.make();
        fillNumericLists(*w);
        w->session().setLocation({QString(), dir, u"MAME.EXE"_s});
    }

    void writeProfile(const QByteArray &bytes) { h.program.write(u"Kivrel.cfg"_s, bytes); }
    QByteArray profile() const { return h.program.read(u"Kivrel.cfg"_s); }
    QByteArray script() const { return h.emu.read(u"Program Files/MAME/RUNMAME.BAT"_s); }
    QByteArray scriptWith(const QString &options) const { return crlf(launchScriptLines(dir, u"MAME.EXE"_s, options)); }

    // What a selection of a set with its archive present leaves behind, after the options were
    // applied from the profile (as start-up does).
    void select(const QString &romSet)
    {
        w->LoadProfile();
        test::selectAsIf(*w, romSet);
    }

    Harness h;
    FormMain *w = nullptr;
    QString dir;
};

} // namespace

TEST_F(Launch, ScriptTakesTheProfileLinesAsTheyStand)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> profile; // nothing: no profile file
        QString options;
    };
    const Case cases[] = {
        {"no profile", std::nullopt, QString()},
        {"empty profile", QByteArray(), QString()},
        {"worked example", "resolution 640x480\r\nnoscanlines\r\nvsync\r\n"_ba,
         u"-resolution 640x480 -noscanlines -vsync "_s},
        {"last line without a line end", "vsync\r\ncheat"_ba, u"-vsync -cheat "_s},
        {"empty line and unknown word", "\r\n madeup\r\n"_ba, u"- - madeup "_s},
    };
    for (const Case &c : cases) {
        QFile::remove(h.program.host(u"Kivrel.cfg"_s));
        if (c.profile)
            writeProfile(*c.profile);
        w->WriteLaunchScript();
        EXPECT_EQ(script(), scriptWith(c.options)) << c.name;
        EXPECT_FALSE(w->fileSlot().isOpen()) << c.name;
    }
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(Launch, LinesTheInterpreterWouldReadAsCommandsStayOutAndAreNamed)
{
    const QByteArray typed = "vsync\r\nskiplines 1>NUL\r\ncheat\r\n";
    writeProfile(typed);
    w->WriteLaunchScript();
    EXPECT_EQ(script(), scriptWith(u"-vsync -cheat "_s));
    EXPECT_EQ(profile(), typed); // the profile keeps what the user typed
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"\"skiplines 1>NUL\""_s));
    EXPECT_EQ(h.messageBox.shown[0].title, FormMain::messageTitle());
}

TEST_F(Launch, ScriptThatCannotBeWrittenLeavesTheOldOneAndIsReported)
{
    const QByteArray old = "old script\r\n";
    h.emu.write(u"Program Files/MAME/RUNMAME.BAT"_s, old);
    writeProfile("vsync\r\n");
    ReadOnlyFolder readOnly(h.emu.host(u"Program Files/MAME"_s));
    if (!readOnly.active())
        GTEST_SKIP() << "this system cannot make a folder read-only";

    // With the profile read, the write is tried once more and then fails to the caller...
    EXPECT_THROW(w->WriteLaunchScript(), Failure);
    EXPECT_FALSE(w->fileSlot().isOpen());
    // ...and without a profile it fails at once, as it does through File > Save.
    QFile::remove(h.program.host(u"Kivrel.cfg"_s));
    EXPECT_THROW(w->WriteLaunchScript(), Failure);
    EXPECT_EQ(script(), old);

    w->menuSave_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"RUNMAME.BAT"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_EQ(script(), old);
}

TEST_F(Launch, ScriptInAMissingFolderIsReported)
{
    w->session().setLocation({QString(), h.emu.dos(u"gone"_s) + u'\\', u"MAME.EXE"_s});
    w->menuSave_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_FALSE(h.emu.exists(u"gone"_s));
    EXPECT_FALSE(w->fileSlot().isOpen());
}

TEST_F(Launch, SaveRewritesTheScriptFromTheProfileAndSaysNothing)
{
    const QByteArray saved = "resolution 640x480\r\nnoscanlines\r\nvsync\r\n";
    writeProfile(saved);
    w->LoadProfile();
    w->menuSave_Click();
    EXPECT_EQ(profile(), saved);
    EXPECT_EQ(script(), scriptWith(u"-resolution 640x480 -noscanlines -vsync "_s));
    EXPECT_TRUE(h.messageBox.shown.empty());
    EXPECT_TRUE(h.programStart.started.empty());
}

TEST_F(Launch, RunGameWritesTheScriptThenStartsItMaximised)
{
    writeProfile("vsync\r\n");
    select(u"pacman"_s);
    QByteArray scriptAtStart;
    h.programStart.onStart = [&](const QString &) { scriptAtStart = script(); };
    w->menuRun_Click();

    ASSERT_EQ(h.programStart.started.size(), 1u);
    // The directory is passed as it stands, spaces unquoted.
    EXPECT_EQ(h.programStart.started[0].first, dir + u"RUNMAME.BAT pacman"_s);
    EXPECT_EQ(h.programStart.started[0].second, WindowStyle::MaximizedFocus);
    EXPECT_EQ(scriptAtStart, scriptWith(u"-vsync -soundcard 1 "_s));
    EXPECT_TRUE(h.messageBox.shown.empty());

    // A second Run Game starts a second interpreter.
    w->menuRun_Click();
    EXPECT_EQ(h.programStart.started.size(), 2u);
}

TEST_F(Launch, RunGameStartsNothingForAnUnsafeSetOrATooLongTail)
{
    struct Case {
        const char *name;
        QByteArray profile;
        QString romSet;
    };
    // "skiplines" takes any text, so these profiles come back unchanged from the controls.
    const Case cases[] = {
        {"set name with a redirection", "vsync\r\n", u"pac>man"_s},
        {"no selection", "vsync\r\n", u"None Selected"_s},
        // With the Sound Blaster every start is given (" -soundcard 1").
        {"127 characters of tail", "skiplines " + QByteArray(95, 'x') + "\r\n", u"pacman"_s},
    };
    // The load only ever checks boxes: "vsync" from one case is unchecked before the next, as the
    // user would.
    QCheckBox *vsync = w->findChild<QCheckBox *>(u"chkVSync"_s);
    for (const Case &c : cases) {
        h.messageBox.shown.clear();
        vsync->setChecked(false);
        writeProfile(c.profile);
        select(c.romSet);
        w->menuRun_Click();
        EXPECT_TRUE(h.programStart.started.empty()) << c.name;
        ASSERT_EQ(h.messageBox.shown.size(), 1u) << c.name;
        EXPECT_TRUE(h.messageBox.shown[0].text.startsWith(u"Kivrel did not start the game"_s)) << c.name;
        EXPECT_EQ(profile(), c.profile) << c.name;
    }
    // One character less goes through.
    vsync->setChecked(false);
    writeProfile("skiplines " + QByteArray(94, 'x') + "\r\n");
    select(u"pacman"_s);
    w->menuRun_Click();
    EXPECT_EQ(h.programStart.started.size(), 1u);
}

TEST_F(Launch, RunGameStartsWithoutALeftOutOptionAndSaysSo)
{
    writeProfile("skiplines 1|2\r\nvsync\r\n");
    select(u"pacman"_s);
    w->menuRun_Click();
    EXPECT_EQ(script(), scriptWith(u"-vsync -soundcard 1 "_s));
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"\"skiplines 1|2\""_s));
    EXPECT_EQ(h.programStart.started.size(), 1u);
}

TEST_F(Launch, AValueTheListRefusedIsLeftOutAndTheProfileKeepsIt)
{
    // Hand-edited lines the lists refuse on load: their boxes are checked with nothing chosen.
    // Run Game saves the profile first, and then starts without them, naming them.
    const QByteArray typed = "resolution 640x480 [autoexec]\r\ndepth 24\r\nvsync\r\nmonitor PAL\r\n";
    writeProfile(typed);
    select(u"pacman"_s);
    w->menuRun_Click();
    EXPECT_EQ(script(), scriptWith(u"-vsync -soundcard 1 "_s));
    EXPECT_EQ(profile(), "resolution 640x480 [autoexec]\r\ndepth 24\r\nvsync\r\nmonitor PAL\r\n"_ba);
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'|').toStdString();
    const QString said = h.messageBox.shown[0].text;
    for (const QString &part : {u"\"resolution 640x480 [autoexec]\" (Specify Resolution)"_s,
                                u"\"depth 24\" (Force Depth)"_s, u"\"monitor PAL\" (Force Monitor Type)"_s})
        EXPECT_TRUE(said.contains(part)) << said.toStdString();
    EXPECT_EQ(h.programStart.started.size(), 1u);

    // Once a value is chosen on the page, it is saved and goes to the emulator.
    QComboBox *resolution = w->findChild<QComboBox *>(u"cmbRes"_s);
    resolution->setCurrentIndex(resolution->findText(u"800x600"_s));
    h.messageBox.shown.clear();
    w->menuRun_Click();
    EXPECT_EQ(profile(), "resolution 800x600\r\ndepth 24\r\nvsync\r\nmonitor PAL\r\n"_ba);
    EXPECT_EQ(script(), scriptWith(u"-resolution 800x600 -vsync -soundcard 1 "_s));

    // A box checked on the page with nothing chosen is saved as the controls hold it, and still
    // never reaches the emulator empty.
    writeProfile("vsync\r\n");
    w->findChild<QCheckBox *>(u"chkVGAFreq"_s)->setChecked(true);
    h.messageBox.shown.clear();
    w->menuSave_Click();
    EXPECT_TRUE(profile().contains("vgafreq \r\n"));
    EXPECT_FALSE(script().contains("-vgafreq")) << script().toStdString();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"\"vgafreq \" (Force VGA Frequency)"_s));
}

TEST_F(Launch, FailedStartIsReportedAndKeepsWhatWasWritten)
{
    writeProfile("vsync\r\n");
    select(u"pacman"_s);
    h.programStart.fail = true;
    w->menuRun_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"RUNMAME.BAT pacman"_s));
    EXPECT_EQ(profile(), "vsync\r\n"_ba);
    EXPECT_EQ(script(), scriptWith(u"-vsync -soundcard 1 "_s));
}
