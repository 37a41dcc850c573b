// Faults from outside, across the commands: for each, a clear message or the documented quiet
// behaviour, the old files whole, and the program still usable afterwards.
#include "platform/dosbox.h"
#include "settings/location.h"
#include "settings/profile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/selection.h"
#include "window/formmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;
using kivrel::test::Harness;

namespace {

// A file that cannot grow past a few hundred bytes, as on a full disk: the process's file size
// limit, with the signal that would end the process ignored, so that the write fails instead.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

TEST(Faults, AFullDiskKeepsTheOldProfileAndSaysSo)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    h.program.write(u"Kivrel.cfg"_s, "vsync\r\n");
    w.findChild<QCheckBox *>(u"chkSkipLines"_s)->setChecked(true);
    w.findChild<QLineEdit *>(u"txtSkipLines"_s)->setText(QString(4000, u'1'));
    {
        FullDisk full(512);
        if (!full.active())
            GTEST_SKIP() << "the file size limit cannot be set here";
        control<QAction>(w, "menuSave")->trigger();
    }
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Kivrel.cfg"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "vsync\r\n"_ba);
    EXPECT_FALSE(w.fileSlot().isOpen());
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"full"_s)) << h.messageBox.shown[0].text.toStdString();

    // With room again, the same command works.
    h.messageBox.shown.clear();
    control<QAction>(w, "menuSave")->trigger();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_TRUE(h.program.read(u"Kivrel.cfg"_s).startsWith("skiplines 1111"));
}

TEST(Faults, ALocationOnADriveThatDoesNotExist)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s,
                    crlf({u"MamePath=D:\\MAME\\MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir=D:\\MAME\\"_s}));
    h.messageBox.answers = {false}; // should the listing offer a rebuild, the user stops it
    FormMain &w = h.start();
    EXPECT_EQ(control<QLabel>(w, "lblMameDir")->text(), u"D:\\MAME\\"_s);
    // Save names the script it could not write; the profile beside the program is written.
    h.messageBox.shown.clear();
    control<QAction>(w, "menuSave")->trigger();
    ASSERT_FALSE(h.messageBox.shown.empty());
    EXPECT_TRUE(h.messageBox.texts().join(u'|').contains(u"D:\\MAME\\RUNMAME.BAT"_s))
        << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_TRUE(h.program.exists(u"Kivrel.cfg"_s));
    EXPECT_FALSE(w.fileSlot().isOpen());
    // The program is still usable: a new emulator can be chosen.
    h.fileDialog.choices = {h.emu.dos(u"MAME.EXE"_s)};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(control<QLabel>(w, "lblMameDir")->text(), h.emu.dos() + u"\\"_s);
    EXPECT_TRUE(h.emu.exists(u"RUNMAME.BAT"_s));
}

TEST(Faults, AFileSlotLeftBusyIsFreedByTheNextCommand)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    h.emu.write(u"OTHER.TXT"_s, "x\r\n");
    w.fileSlot().openRead(h.emu.dos(u"OTHER.TXT"_s)); // as a command that failed half-way would leave it
    control<QAction>(w, "menuSave")->trigger();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"OTHER.TXT"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_FALSE(w.fileSlot().isOpen());
    h.messageBox.shown.clear();
    control<QAction>(w, "menuSave")->trigger();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_TRUE(h.emu.exists(u"RUNMAME.BAT"_s));
}

TEST(Faults, ALocationThatClimbsWithDotDotLevelsDeletesNothing)
{
    // The location file names the emulator's folder through ".." levels, and there is no game
    // list yet, so start-up rebuilds it through DOSBox (a stand-in that only ends): the folder,
    // its emulator and its ROMs must survive whole, and the user is told why nothing started.
    Harness h;
    h.emu.write(u"fake/dosbox"_s, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(h.emu.host(u"fake/dosbox"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    h.emu.write(u"KVTEST/VICTIM/MAME.EXE"_s, "emulator");
    h.emu.write(u"KVTEST/VICTIM/ROMS/pacman.zip"_s, "rom");
    const QString dir = u"C:\\"_s + u"..\\"_s.repeated(12) + h.emu.dos(u"KVTEST/VICTIM"_s).mid(3) + u'\\';
    h.program.write(u"QXCONFIG.CFG"_s,
                    crlf({u"MamePath="_s + dir + u"MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir="_s + dir}));

    DosBoxProgramStart::Options options;
    options.program = h.emu.host(u"fake/dosbox"_s);
    options.cacheDir = h.emu.host(u"cache/Kivrel/dosbox"_s);
    DosBoxProgramStart dosbox(options);
    Platform platform = h.platform();
    platform.programStart = &dosbox;
    FormMain w(platform);
    w.Form_Load();
    test::waitForList(w);

    const QFileInfo victim(h.emu.host(u"KVTEST/VICTIM"_s));
    EXPECT_TRUE(victim.isDir());
    EXPECT_FALSE(victim.isSymLink());
    EXPECT_EQ(h.emu.read(u"KVTEST/VICTIM/MAME.EXE"_s), "emulator");
    EXPECT_EQ(h.emu.read(u"KVTEST/VICTIM/ROMS/pacman.zip"_s), "rom");
    ASSERT_FALSE(h.messageBox.texts().isEmpty());
    EXPECT_TRUE(h.messageBox.texts().last().contains(u"\"..\""_s)) << h.messageBox.texts().join(u'\n').toStdString();
    // Nothing climbed out of the tree's folder to make or remove anything else.
    QStringList left = QDir(h.emu.host()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    left.removeAll(u"cache"_s);
    left.sort();
    EXPECT_EQ(left, (QStringList{u"KVTEST"_s, u"fake"_s}));
}

TEST(Faults, AnEmulatorNameDosWouldReadAsACommandIsRefused)
{
    // A host file may be named so; DOS would run its tail as a redirection of its own.
    Harness h;
    FormMain &w = h.make();
    h.emu.write(u"MAME.EXE >PWNED.TXT"_s, "emulator");
    h.fileDialog.choices.push_back(h.emu.dos(u"MAME.EXE >PWNED.TXT"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.texts().size(), 1);
    EXPECT_TRUE(h.messageBox.texts()[0].contains(u"\">\""_s)) << h.messageBox.texts()[0].toStdString();
    EXPECT_TRUE(control<QLabel>(w, "lblMameExec")->text().isEmpty());
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    EXPECT_FALSE(h.emu.exists(u"MAKELIST.BAT"_s));
}

TEST(Faults, AnEmulatorNamedLikeACommandOfDosIsRefusedAndNothingIsWrittenOrStarted)
{
    // "DEL.EXE %1" in the launch script would be DOS's own DEL of every .EXE in the folder.
    Harness h;
    FormMain &w = h.make();
    h.emu.write(u"DEL.EXE"_s, "emulator");
    h.emu.write(u"CWSDPMI.EXE"_s, "dpmi host");
    const QStringList before = QDir(h.emu.host()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    h.fileDialog.choices.push_back(h.emu.dos(u"DEL.EXE"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.texts().size(), 1);
    const QString text = h.messageBox.texts()[0];
    EXPECT_TRUE(text.contains(u"\"DEL.EXE\""_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"own command DEL"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Rename it"_s)) << text.toStdString();
    EXPECT_TRUE(control<QLabel>(w, "lblMameExec")->text().isEmpty());
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    EXPECT_EQ(QDir(h.emu.host()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    EXPECT_TRUE(h.programStart.started.empty());
}

TEST(Faults, ALocationFileNamingACommandOfDosStartsNothing)
{
    // Written by hand or by an older Kivrel: the start-up rebuild (no game list yet), Rebuild
    // List and Run Game all refuse it, and no script is written beside the emulator.
    Harness h;
    h.emu.write(u"MD.EXE"_s, "emulator");
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MD.EXE"_s), u"MameExec=MD.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    FormMain &w = h.start();
    w.cmdReBuild_Click();
    test::waitForList(w);
    test::selectAsIf(w, u"pacman"_s, {}, test::Archive::NotWritten);
    w.menuRun_Click();
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_EQ(QDir(h.emu.host()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"MD.EXE"_s});
    ASSERT_EQ(h.messageBox.texts().filter(u"own command MD"_s).size(), 3)
        << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_EQ(control<QLabel>(w, "lblMameExec")->text(), u"MD.EXE"_s); // the location file stays as the user wrote it
}

TEST(Faults, AMissingEmulatorIsSaidAndNothingStarts)
{
    // The emulator went away after it was chosen: neither the rebuild nor Run Game start the
    // interpreter (which would list "Illegal command" as a game), and both say what to do.
    Harness h;
    FormMain &w = h.startWithEmulator();
    ASSERT_TRUE(h.messageBox.shown.empty());
    QFile::remove(h.emu.host(u"MAME.EXE"_s));
    w.cmdReBuild_Click();
    test::waitForList(w);
    test::selectAsIf(w, u"pacman"_s);
    w.menuRun_Click();
    EXPECT_TRUE(h.programStart.started.empty());
    ASSERT_EQ(h.messageBox.texts().size(), 2);
    for (const QString &text : h.messageBox.texts()) {
        EXPECT_TRUE(text.contains(u"cannot find the emulator MAME.EXE"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Set Mame Path"_s)) << text.toStdString();
    }
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"1"_s); // the list stays as it was
}
