// Through real DOSBox, headless: the catalogue script and Run Game on the DOS stand-in emulator,
// for emulator folders whose names DOS cannot take as they are.

#include "platform/dosbox.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/profile.h"
#include "support/fakes.h"
#include "window/optionpages.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QStandardPaths>
#include <QStringListModel>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

struct Layout {
    const char *name;
    QString folder;  // the emulator's folder, inside the temporary folder
    QString sibling; // a folder beside it whose name shares its first six letters, or empty
};

// Prints the layout's name in the test's name.
void PrintTo(const Layout &layout, std::ostream *os)
{
    *os << layout.name;
}

const QString standIn = QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE");

// The stand-in's listing, as its -LISTFULL writes it.
const QByteArray listing = "Name:     Description:\r\n"
                           "pacman    \"Pac-Man (Midway)\"\r\n"
                           "galaga    \"Galaga (Namco rev. B)\"\r\n"
                           "dkong     \"Donkey Kong (US set 1)\"\r\n"
                           "invaders  \"Space Invaders\"\r\n"
                           "mspacman  \"Ms. Pac-Man\"\r\n";

bool waitForFile(const QString &path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

class ThroughDosBox : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP()
                << "dosbox is not installed (sudo apt-get install dosbox): the runs through DOSBox are skipped";
        ASSERT_TRUE(QFileInfo::exists(standIn)) << "the stand-in emulator was not built: " << standIn.toStdString();

        // DOSBox headless, with the test's settings and a home of its own.
        tmp.write(u"test.conf"_s, "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                                  "[cpu]\ncycles=max\n");
        tmp.mkdir(u"home"_s);
        DosBoxProgramStart::Options options;
        options.cacheDir = tmp.host(u"cache"_s);
        options.confFile = tmp.host(u"test.conf"_s);
        options.environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
        options.environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        options.environment.insert(u"HOME"_s, tmp.host(u"home"_s));
        dosbox = std::make_unique<DosBoxProgramStart>(options);
    }

    void TearDown() override
    {
        // A run that went wrong leaves DOSBox at its prompt: it does not outlive the test.
        if (dosbox && !dosbox->waitForLast(0))
            ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    }

    // Puts the stand-in into a folder as MAME.EXE, with one ROM archive.
    void install(const QString &folder) const
    {
        h.emu.mkdir(folder + u"/ROMS"_s);
        ASSERT_TRUE(QFile::copy(standIn, h.emu.host(folder + u"/MAME.EXE"_s)));
        h.emu.write(folder + u"/ROMS/pacman.zip"_s, "PK\x05\x06");
    }

    TempDosDir tmp;
    Harness h;
    std::unique_ptr<DosBoxProgramStart> dosbox;
};

} // namespace

TEST_P(ThroughDosBox, CatalogueAndRunGameReachTheEmulator)
{
    const Layout &layout = GetParam();
    if (!layout.sibling.isEmpty())
        install(layout.sibling); // made first, so that the host lists it first
    install(layout.folder);

    FormMain w(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir});
    fillNumericLists(w);
    h.fileDialog.choices.push_back(h.emu.dos(layout.folder + u"/MAME.EXE"_s));
    w.cmdSetPath_Click(); // writes the location file and both scripts
    const QString dir = w.mameDir();
    ASSERT_EQ(dir, h.emu.dos(layout.folder) + u'\\');

    // "Rebuild List" runs the catalogue script, which makes the emulator write its listing into
    // QZFLIST.MGL; after the user's OK the list waits for DOSBox to end and shows the five games.
    w.cmdReBuild_Click();
    EXPECT_EQ(h.emu.read(layout.folder + u"/QZFLIST.MGL"_s), listing);
    EXPECT_EQ(w.lblTotalAvail->text(), u"5"_s);
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    h.messageBox.shown.clear();

    // Run Game on a selected set with three options: the emulator gets exactly the set and them.
    h.program.write(u"Kivrel.cfg"_s, "resolution 640x480\r\nnoscanlines\r\nvsync\r\n");
    w.LoadProfile();
    const QStringList titles = qobject_cast<QStringListModel *>(w.listGames->model())->stringList();
    const qsizetype row = titles.indexOf(u"\"Pac-Man (Midway)\""_s);
    ASSERT_GE(row, 0) << titles.join(u'|').toStdString();
    w.listGames->setCurrentIndex(w.listGames->model()->index(int(row), 0));
    ASSERT_EQ(w.lblRomSet->text(), u"pacman"_s);
    ASSERT_TRUE(w.menuRun->isEnabled());
    const QString lastRun = h.emu.host(layout.folder + u"/LASTRUN.TXT"_s);
    QElapsedTimer clock;
    clock.start();
    w.menuRun_Click();
    ASSERT_TRUE(waitForFile(lastRun, 30000)) << "the emulator did not run";
    const qint64 recorded = clock.elapsed();
    ASSERT_TRUE(dosbox->waitForLast(30000));
    const qint64 ended = clock.elapsed();
    std::cout << "[ launch   ] " << layout.name << ": Run Game to LASTRUN.TXT " << recorded << " ms, to DOSBox's end "
              << ended << " ms\n";
    RecordProperty("launch_ms", static_cast<int>(recorded));

    EXPECT_EQ(h.emu.read(layout.folder + u"/LASTRUN.TXT"_s), " pacman -resolution 640x480 -noscanlines -vsync\r\n");
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    if (!layout.sibling.isEmpty()) {
        EXPECT_FALSE(h.emu.exists(layout.sibling + u"/QZFLIST.MGL"_s));
        EXPECT_FALSE(h.emu.exists(layout.sibling + u"/LASTRUN.TXT"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(EmulatorFolders, ThroughDosBox,
                         ::testing::Values(Layout{"ProgramFiles", u"Program Files/MAME"_s, QString()},
                                           Layout{"MyGames", u"My Games/MAME"_s, QString()},
                                           Layout{"DottedName", u"mame.0.37b"_s, QString()},
                                           Layout{"LongExtension", u"ab.cdefghij/MAME"_s, QString()},
                                           Layout{"SiblingSharingSixLetters", u"Arcade Emulators/MAME"_s,
                                                  u"Arcade Emulators Old/MAME"_s}),
                         [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

namespace {

struct Refused {
    const char *name;
    QString folder; // the emulator's folder, inside the temporary folder
    QString says;   // what the message names: the level, or the reason
};

void PrintTo(const Refused &refused, std::ostream *os)
{
    *os << refused.name;
}

} // namespace

// Folders DOS cannot enter after the short-name rule: choosing the emulator there is refused
// with the level and what to do, nothing is written; a location file that names one anyway makes
// "Rebuild List" and Run Game say so at once, with no DOSBox left at its prompt and no wait.
class RefusedFolders : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedFolders, AreNamedAndNothingIsWrittenOrStarted)
{
    const Refused &refused = GetParam();
    if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
        GTEST_SKIP() << "dosbox is not installed: the runs through DOSBox are skipped";
    Harness h;
    TempDosDir tmp;
    DosBoxProgramStart::Options options;
    options.cacheDir = tmp.host(u"cache"_s);
    options.environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
    options.environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
    options.environment.insert(u"HOME"_s, tmp.host());
    DosBoxProgramStart dosbox(options);
    h.emu.mkdir(refused.folder + u"/ROMS"_s);
    ASSERT_TRUE(QFile::copy(standIn, h.emu.host(refused.folder + u"/MAME.EXE"_s)));
    h.emu.write(refused.folder + u"/ROMS/pacman.zip"_s, "PK\x05\x06");
    const QString dir = h.emu.dos(refused.folder) + u'\\';

    FormMain w(Platform{&h.messageBox, &h.fileDialog, &dosbox, &h.programDir});
    h.fileDialog.choices.push_back(dir + u"MAME.EXE"_s);
    w.cmdSetPath_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    const QString text = h.messageBox.shown[0].text;
    EXPECT_TRUE(text.contains(u"Kivrel cannot use the folder"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(refused.says)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Set Mame Path"_s)) << text.toStdString();
    EXPECT_TRUE(w.lblMameDir->text().isEmpty());
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/MAKELIST.BAT"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/RUNMAME.BAT"_s));

    // The same folder from a hand-edited location file.
    w.lblMamePath->setText(dir + u"MAME.EXE"_s);
    w.lblMameDir->setText(dir);
    w.lblMameExec->setText(u"MAME.EXE"_s);
    QElapsedTimer clock;
    clock.start();
    w.cmdReBuild_Click();
    w.lblRomSet->setText(u"pacman"_s);
    w.menuRun->setEnabled(true);
    w.menuRun_Click();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(dosbox.lastProcessId(), 0) << "DOSBox was started";
    ASSERT_EQ(h.messageBox.shown.size(), 3u) << h.messageBox.texts().join(u'\n').toStdString();
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(h.messageBox.shown[i].text.contains(refused.says)) << h.messageBox.shown[i].text.toStdString();
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/MAKELIST.BAT"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/RUNMAME.BAT"_s));
}

INSTANTIATE_TEST_SUITE_P(
    EmulatorFolders, RefusedFolders,
    ::testing::Values(Refused{"TwoDotsAfterTheRule", u"ver 1.2.3/MAME"_s, u"\"ver 1.2.3\""_s},
                      Refused{"TwoDots", u"a.b.c"_s, u"\"a.b.c\""_s}, Refused{"Brackets", u"[x]"_s, u"\"[\""_s},
                      Refused{"Comma", u"x,y/MAME"_s, u"\",\""_s}, Refused{"Redirection", u"a>b/MAME"_s, u"\">\""_s},
                      Refused{"Percent", u"100%/MAME"_s, u"\"%\""_s}, Refused{"Quote", u"say \"hi\""_s, u"\"\"\""_s},
                      Refused{"AccentedLetter", u"Jeux \u00e9t\u00e9/MAME"_s, u"\"Jeux \u00e9t\u00e9\""_s},
                      Refused{"NoCodePage437Letter", u"Emulateurs/\u30B2\u30FC\u30E0"_s, u"\u30B2"_s},
                      Refused{"TooLongForDos", u"level001/level002/level003/level004/level005/level006/level007"_s,
                              u"DOS keeps no current folder longer than"_s}),
    [](const ::testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });
