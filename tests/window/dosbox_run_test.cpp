// Through real DOSBox, headless: the catalogue script and Run Game on the DOS stand-in emulator,
// for emulator folders whose names DOS cannot take as they are.

#include "platform/dosbox.h"
#include "platform/fileslot.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/profile.h"
#include "support/bounds.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "support/selection.h"
#include "window/optionpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTest>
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

// A headless DOSBox of the test's own, with the stand-in at hand.
class DosBoxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP()
                << "dosbox is not installed (sudo apt-get install dosbox): the runs through DOSBox are skipped";
        ASSERT_TRUE(QFileInfo::exists(standIn)) << "the stand-in emulator was not built: " << standIn.toStdString();

        // DOSBox headless, with the test's settings and a home of its own.
        options = headlessDosBox(tmp);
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

    // The drive trees left in the cache folder.
    QStringList trees() const
    {
        return QDir(options.cacheDir + u"/starts"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TempDosDir tmp;
    Harness h;
    DosBoxProgramStart::Options options;
    std::unique_ptr<DosBoxProgramStart> dosbox;
};

// Waits at most timeoutMs for a process to be gone; true when it is.
bool waitForEnd(qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (QFileInfo::exists(u"/proc/%1"_s.arg(pid))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

class ThroughDosBox : public DosBoxFixture, public ::testing::WithParamInterface<Layout> {};

} // namespace

TEST_P(ThroughDosBox, CatalogueAndRunGameReachTheEmulator)
{
    const Layout &layout = GetParam();
    if (!layout.sibling.isEmpty())
        install(layout.sibling); // made first, so that the host lists it first
    install(layout.folder);

    FormMain w(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    fillNumericLists(w);
    h.fileDialog.choices.push_back(h.emu.dos(layout.folder + u"/MAME.EXE"_s));
    w.cmdSetPath_Click(); // writes the location file and both scripts
    test::waitForList(w);
    const QString dir = w.session().mameDir();
    ASSERT_EQ(dir, h.emu.dos(layout.folder) + u'\\');

    // "Rebuild List" runs the catalogue script, which makes the emulator write its listing into
    // QZFLIST.MGL; after the user's OK the list waits for DOSBox to end and shows the five games.
    w.cmdReBuild_Click();
    test::waitForList(w);
    EXPECT_EQ(h.emu.read(layout.folder + u"/QZFLIST.MGL"_s), listing);
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"5"_s);
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    h.messageBox.shown.clear();

    // Run Game on a selected set with three options: the emulator gets exactly the set and them.
    h.program.write(u"Kivrel.cfg"_s, "resolution 640x480\r\nnoscanlines\r\nvsync\r\n");
    w.LoadProfile();
    const QStringList titles = w.session().games().shownTitles();
    const qsizetype row = titles.indexOf(u"\"Pac-Man (Midway)\""_s);
    ASSERT_GE(row, 0) << titles.join(u'|').toStdString();
    control<QListView>(w, "listGames")
        ->setCurrentIndex(control<QListView>(w, "listGames")->model()->index(int(row), 0));
    ASSERT_EQ(w.session().selected().value_or(SelectedGame{}).romSet, u"pacman"_s);
    ASSERT_TRUE(control<QAction>(w, "menuRun")->isEnabled());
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

    EXPECT_EQ(h.emu.read(layout.folder + u"/LASTRUN.TXT"_s),
              " pacman -resolution 640x480 -noscanlines -vsync -soundcard 1\r\n");
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    if (!layout.sibling.isEmpty()) {
        EXPECT_FALSE(h.emu.exists(layout.sibling + u"/QZFLIST.MGL"_s));
        EXPECT_FALSE(h.emu.exists(layout.sibling + u"/LASTRUN.TXT"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EmulatorFolders, ThroughDosBox,
    ::testing::Values(
        Layout{"ProgramFiles", u"Program Files/MAME"_s, QString()}, Layout{"MyGames", u"My Games/MAME"_s, QString()},
        Layout{"DottedName", u"mame.0.37b"_s, QString()}, Layout{"LongExtension", u"ab.cdefghij/MAME"_s, QString()},
        Layout{"SiblingSharingSixLetters", u"Arcade Emulators/MAME"_s, u"Arcade Emulators Old/MAME"_s},
        // Levels DOS cannot enter by their short form, entered by the names made for them.
        Layout{"AccentedLetters", u"Jeux \u00e9t\u00e9/MAME"_s, QString()},
        Layout{"AccentedAndLong", u"T\u00e9l\u00e9chargements/MAME"_s, QString()},
        Layout{"Japanese", u"\u30B2\u30FC\u30E0/MAME"_s, QString()},
        Layout{"TwoDots", u"mame 0.37.1/MAME"_s, QString()},
        Layout{"TwoDotsAfterTheRule", u"ver 1.2.3/MAME"_s, QString()}, Layout{"Brackets", u"[x]/MAME"_s, QString()},
        Layout{"ShellCharacters", u"say \"100%\", a>b/MAME"_s, QString()},
        Layout{"LeadingDotAndSpacesOnly", u".mame/   /MAME"_s, QString()},
        Layout{"AccentedLastLevel", u"Emulateurs/\u00c9mulateur MAME"_s, u"Emulateurs/Emulateur MAME"_s}),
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

// Folders DOS cannot be led into (a "." or ".." step, a control character, a path too long for
// DOS): choosing the emulator there is refused with the level and what to do, nothing is
// written; a location file that names one anyway makes "Rebuild List" and Run Game say so at
// once, with no DOSBox left at its prompt and no wait.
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

    FormMain w(Platform{&h.messageBox, &h.fileDialog, &dosbox, &h.programDir, h.platform().dataDir});
    h.fileDialog.choices.push_back(dir + u"MAME.EXE"_s);
    w.cmdSetPath_Click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    const QString text = h.messageBox.shown[0].text;
    EXPECT_TRUE(text.contains(u"Kivrel cannot use the folder"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(refused.says)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Set Mame Path"_s)) << text.toStdString();
    EXPECT_TRUE(control<QLabel>(w, "lblMameDir")->text().isEmpty());
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/MAKELIST.BAT"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/RUNMAME.BAT"_s));

    // The same folder from a hand-edited location file.
    w.session().setLocation({dir + u"MAME.EXE"_s, dir, u"MAME.EXE"_s});
    QElapsedTimer clock;
    clock.start();
    w.cmdReBuild_Click();
    test::waitForList(w);
    test::selectAsIf(w, u"pacman"_s);
    w.menuRun_Click();
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
    EXPECT_EQ(dosbox.lastProcessId(), 0) << "DOSBox was started";
    ASSERT_EQ(h.messageBox.shown.size(), 3u) << h.messageBox.texts().join(u'\n').toStdString();
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(h.messageBox.shown[i].text.contains(refused.says)) << h.messageBox.shown[i].text.toStdString();
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/MAKELIST.BAT"_s));
    EXPECT_FALSE(h.emu.exists(refused.folder + u"/RUNMAME.BAT"_s));
}

INSTANTIATE_TEST_SUITE_P(
    EmulatorFolders, RefusedFolders,
    ::testing::Values(Refused{"DotsOnceTheSpacesAreOut", u"EMU/. ./MAME"_s, u"step to another folder"_s},
                      Refused{"ControlCharacter", u"tab\there/MAME"_s, u"<TAB>"_s},
                      Refused{"TooLongForDos", u"level001/level002/level003/level004/level005/level006/level007"_s,
                              u"DOS keeps no current folder longer than"_s}),
    [](const ::testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

namespace {

const QString noDpmi = QStringLiteral(KIVREL_BINARY_DIR "/standin/NODPMI.EXE");

// Run Game on the stand-in through real DOSBox, with the output mirror.
class PlayingThroughDosBox : public DosBoxFixture {
protected:
    void SetUp() override
    {
        DosBoxFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        install(u"Arcade Games/MAME"_s);
        w = std::make_unique<FormMain>(
            Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
        fillNumericLists(*w);
        h.fileDialog.choices.push_back(h.emu.dos(u"Arcade Games/MAME/MAME.EXE"_s));
        w->cmdSetPath_Click();
        test::waitForList(w);
        h.messageBox.shown.clear();
    }

    // Run Game on a set, as if its title had been selected.
    void runGame(const QString &romSet, const QString &title)
    {
        test::selectAsIf(*w, romSet, title);
        w->menuRun_Click();
    }

    // Runs the event loop until DOSBox has ended and the window has had its say (or the time is
    // up); returns the microseconds from DOSBox's end to the first message, or -1 without one.
    qint64 playUntilTheEnd(int timeoutMs)
    {
        const QString proc = u"/proc/%1"_s.arg(dosbox->lastProcessId());
        QElapsedTimer clock;
        clock.start();
        qint64 endedAt = -1; // in microseconds
        while (clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (endedAt < 0 && !QFileInfo::exists(proc))
                endedAt = clock.nsecsElapsed() / 1000;
            if (endedAt >= 0 && !h.messageBox.shown.empty())
                return clock.nsecsElapsed() / 1000 - endedAt;
            // Once DOSBox has ended, a message has a second to come.
            if (endedAt >= 0 && clock.nsecsElapsed() / 1000 - endedAt > 1'000'000)
                return -1;
            QThread::usleep(500);
        }
        ADD_FAILURE() << "DOSBox did not end in " << timeoutMs << " ms";
        return -1;
    }

    std::unique_ptr<FormMain> w;
};

} // namespace

TEST_F(PlayingThroughDosBox, AnUnknownSetShowsTheEmulatorsErrorOnceDOSBoxHasEnded)
{
    runGame(u"nosuch"_s, u"\"No Such Game\""_s);
    EXPECT_TRUE(h.messageBox.shown.empty()) << "Run Game returns before the game ends";
    const qint64 toMessage = playUntilTheEnd(30000);
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    const QString text = h.messageBox.shown.front().text;
    EXPECT_TRUE(text.startsWith(u"\"No Such Game\" (nosuch) did not start."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"game \"nosuch\" not supported\nERROR: the game cannot be run."_s))
        << text.toStdString();
    EXPECT_FALSE(h.emu.exists(u"Arcade Games/MAME/LASTRUN.TXT"_s));
    std::cout << "[ message  ] DOSBox's end to the message " << toMessage << " us\n";
    RecordProperty("end_to_message_us", static_cast<int>(toMessage));
}

// The emulator stops at its own question for a sound card when its line names none, and its sound
// library numbers the cards its own way: every game gets a card by its build's number, and DOSBox
// the same card. The emulator writes only into folders that exist: the start makes them.
TEST_F(PlayingThroughDosBox, EveryGameGetsTheSoundCardTheEmulatorAndDosBoxAgreeOn)
{
    // The version a rebuild learns from the stand-in's -help (its catalogue is written here).
    w->session().noteListingMade(0, u"0.37b16"_s);
    const QString lastRun = u"Arcade Games/MAME/LASTRUN.TXT"_s;
    const auto run = [&](const QString &romSet) {
        QFile::remove(h.emu.host(lastRun));
        h.messageBox.shown.clear();
        runGame(romSet, romSet);
        playUntilTheEnd(30000);
        return h.emu.read(lastRun);
    };
    // The profile as at the first start: no card chosen. A Sound Blaster, which DOSBox gives.
    EXPECT_EQ(run(u"pacman"_s), " pacman -soundcard 1\r\n") << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    for (const QString &folder : {u"CFG"_s, u"SNAP"_s, u"NVRAM"_s, u"HI"_s, u"STA"_s, u"INP"_s, u"MEMCARD"_s})
        EXPECT_TRUE(QFileInfo(h.emu.host(u"Arcade Games/MAME/"_s + folder)).isDir()) << folder.toStdString();
    // DOS names the file in capitals.
    EXPECT_TRUE(h.emu.exists(u"Arcade Games/MAME/CFG/PACMAN.CFG"_s)) << "the emulator found its CFG folder";

    // "4-Ultrasound": the profile keeps the list's digit, 0.37b16 is given its own number, and
    // DOSBox its Ultrasound.
    control<QCheckBox>(w, "chkSoundCard")->click();
    control<QComboBox>(w, "cmbSoundCard")->setCurrentText(u"4-Ultrasound"_s);
    EXPECT_EQ(run(u"galaga"_s), " galaga -soundcard 5\r\n") << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "soundcard 4\r\n");

    // A card DOSBox does not have: said before the start, and the emulator's library does not
    // find it.
    control<QComboBox>(w, "cmbSoundCard")->setCurrentText(u"2-Pro Audio Spectrum"_s);
    EXPECT_EQ(run(u"pacman"_s), "");
    ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Pro Audio Spectrum"_s));
    EXPECT_TRUE(h.messageBox.shown[1].text.contains(u"audio initialization failed"_s))
        << h.messageBox.shown[1].text.toStdString();
}

TEST_F(PlayingThroughDosBox, AGamesOwnOptionStaysInMameCfgAndOffItsCommandLine)
{
    h.emu.write(u"Arcade Games/MAME/MAME.CFG"_s, "[config]\r\nsamplerate = 44100\r\n");
    const QString lastRun = u"Arcade Games/MAME/LASTRUN.TXT"_s;
    const auto run = [&](const QString &romSet) {
        QFile::remove(h.emu.host(lastRun));
        runGame(romSet, romSet);
        EXPECT_EQ(playUntilTheEnd(30000), -1) << h.messageBox.texts().join(u'\n').toStdString();
        return h.emu.read(lastRun);
    };
    // For all games, as the player sets them: VSync, and the sample rate 22050.
    auto *rate = control<QComboBox>(w, "cmbSR");
    control<QCheckBox>(w, "chkVSync")->click();
    control<QCheckBox>(w, "chkSR")->click();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(rate, Qt::Key_Down);
    ASSERT_EQ(rate->currentText(), u"22050"_s);
    // For pacman alone: 16000.
    test::selectAsIf(*w, u"pacman"_s);
    QTest::keyClick(control<QComboBox>(w, "cmbOptionsForAudio"), Qt::Key_Down);
    QTest::keyClick(rate, Qt::Key_Up);
    EXPECT_EQ(h.emu.read(u"Arcade Games/MAME/MAME.CFG"_s),
              "[config]\r\nsamplerate = 44100\r\n\r\n[pacman]\r\nsamplerate = 16000\r\n");

    EXPECT_EQ(run(u"pacman"_s), " pacman -vsync -soundcard 1\r\n") << "MAME.CFG's [pacman] gives the sample rate";
    EXPECT_EQ(run(u"galaga"_s), " galaga -vsync -sr 22050 -soundcard 1\r\n");
    test::selectAsIf(*w, u"pacman"_s);
    control<QPushButton>(w, "cmdResetOptionsAudio")->click();
    EXPECT_EQ(h.emu.read(u"Arcade Games/MAME/MAME.CFG"_s), "[config]\r\nsamplerate = 44100\r\n\r\n[pacman]\r\n");
    EXPECT_EQ(run(u"pacman"_s), " pacman -vsync -sr 22050 -soundcard 1\r\n");
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "vsync\r\nsr 22050\r\n");
}

TEST_F(PlayingThroughDosBox, AGameThatRunsShowsNothingForItsLoadingLines)
{
    runGame(u"galaga"_s, u"\"Galaga (Namco rev. B)\""_s);
    EXPECT_EQ(playUntilTheEnd(30000), -1) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_EQ(h.emu.read(u"Arcade Games/MAME/LASTRUN.TXT"_s), " galaga -soundcard 1\r\n");
    // The mirror saw the lines the player saw.
    EXPECT_EQ(dosbox->lastEnd().output.left(24), "loading rom 0: gg1_1b.3p");
}

TEST_F(PlayingThroughDosBox, APromptStaysOnTheScreenAndTheRunWaitsForTheKey)
{
    runGame(u"dkong"_s, u"\"Donkey Kong (US set 1)\""_s);
    // The stand-in copies the text screen to SCREEN.TXT while its prompt waits.
    const QString screen = h.emu.host(u"Arcade Games/MAME/SCREEN.TXT"_s);
    ASSERT_TRUE(waitForFile(screen, 30000)) << "the stand-in did not reach its prompt";
    QThread::msleep(300); // its last row
    const QByteArray shown = h.emu.read(u"Arcade Games/MAME/SCREEN.TXT"_s);
    EXPECT_TRUE(shown.contains("WARNING: This game has protection which is not fully emulated.")) << shown.data();
    EXPECT_TRUE(shown.contains("Type any key to continue")) << shown.data();
    // Without a key the game does not go on, and Kivrel says nothing meanwhile.
    EXPECT_FALSE(dosbox->waitForLast(2000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.messageBox.shown.empty());
    EXPECT_FALSE(h.emu.exists(u"Arcade Games/MAME/LASTRUN.TXT"_s));
    // TearDown ends this DOSBox.
}

TEST_F(PlayingThroughDosBox, ACatalogueHoldingAnErrorIsReportedAndNothingListed)
{
    struct Case {
        const char *name;
        bool needsDpmi; // MAME.EXE is the DJGPP program without a host; else it is gone
        QByteArray said;
    };
    for (const Case &c : {Case{"no DPMI host", true, "Load error: no DPMI - Get csdpmi*b.zip"}}) {
        SCOPED_TRACE(c.name);
        const QString exe = h.emu.host(u"Arcade Games/MAME/MAME.EXE"_s);
        QFile::remove(exe);
        QFile::remove(h.emu.host(u"Arcade Games/MAME/QZFLIST.MGL"_s));
        if (c.needsDpmi) {
            ASSERT_TRUE(QFile::copy(noDpmi, exe));
            // Choosing it says what is missing at once.
            h.fileDialog.choices.push_back(h.emu.dos(u"Arcade Games/MAME/MAME.EXE"_s));
            w->cmdSetPath_Click();
            test::waitForList(w);
            ASSERT_EQ(h.messageBox.shown.size(), 1u);
            EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"CWSDPMI.EXE"_s));
            h.messageBox.shown.clear();
        }
        w->cmdReBuild_Click();
        test::waitForList(w);
        EXPECT_TRUE(h.emu.read(u"Arcade Games/MAME/QZFLIST.MGL"_s).startsWith(c.said));
        ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
        EXPECT_TRUE(h.messageBox.shown.back().text.contains(QString::fromLatin1(c.said)))
            << h.messageBox.shown.back().text.toStdString();
        EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"0"_s);
        h.messageBox.shown.clear();
    }

    // The emulator gone: the rebuild starts no DOSBox at all and says so, and what an earlier run
    // of DOSBox left in the catalogue ("Illegal command") is reported, never listed.
    QFile::remove(h.emu.host(u"Arcade Games/MAME/MAME.EXE"_s));
    h.emu.write(u"Arcade Games/MAME/QZFLIST.MGL"_s, "Illegal command: MAME.EXE.\r\n");
    w->cmdReBuild_Click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"cannot find the emulator MAME.EXE"_s));
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[1].text.contains(u"Illegal command: MAME.EXE."_s))
        << h.messageBox.shown[1].text.toStdString();
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"0"_s);
}

namespace {

class OverlappingThroughDosBox : public DosBoxFixture {};

} // namespace

// Two emulator folders whose names DOS shortens alike (MAMECO~1), a game from each at once, from
// two Kivrels: each game sees and writes only its own folder, and each tree goes with its DOSBox.
TEST_F(OverlappingThroughDosBox, TwoFoldersWithOneShortNameNeverCross)
{
    install(u"Mame Collection 1"_s);
    install(u"Mame Collection 2"_s);
    const QString first = h.emu.dos(u"Mame Collection 1"_s) + u'\\';
    const QString second = h.emu.dos(u"Mame Collection 2"_s) + u'\\';
    ASSERT_EQ(shortLevels(first), shortLevels(second));
    FileSlot slot;
    for (const QString &dir : {first, second})
        slot.writeFile(dir + u"RUNMAME.BAT"_s, launchScriptLines(dir, u"MAME.EXE"_s, u"-soundcard 1 "_s),
                       Encoding::CodePage437);

    // dkong waits at its prompt (having written SCREEN.TXT) while pacman runs from the other folder.
    DosBoxProgramStart other(options);
    dosbox->start(startCommand(first, u"dkong"_s), WindowStyle::NormalNoFocus, StartSetup{{}, true});
    other.start(startCommand(second, u"pacman"_s), WindowStyle::NormalNoFocus, StartSetup{{}, true});
    EXPECT_EQ(trees().size(), 2);
    ASSERT_TRUE(waitForFile(h.emu.host(u"Mame Collection 1/SCREEN.TXT"_s), 30000)) << "dkong did not reach its prompt";
    ASSERT_TRUE(waitForFile(h.emu.host(u"Mame Collection 2/LASTRUN.TXT"_s), 30000)) << "pacman did not run";
    ASSERT_TRUE(other.waitForLast(30000));
    EXPECT_EQ(h.emu.read(u"Mame Collection 2/LASTRUN.TXT"_s), " pacman -soundcard 1\r\n");
    EXPECT_TRUE(h.emu.read(u"Mame Collection 1/SCREEN.TXT"_s).contains("Type any key to continue"));
    EXPECT_FALSE(h.emu.exists(u"Mame Collection 1/LASTRUN.TXT"_s));
    EXPECT_FALSE(h.emu.exists(u"Mame Collection 2/SCREEN.TXT"_s));
    EXPECT_EQ(trees().size(), 1) << "the ended start's tree was left";

    // The waiting game ends (as if its window were closed): its tree goes too.
    ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    ASSERT_TRUE(dosbox->waitForLast(10000));
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
    EXPECT_TRUE(h.emu.exists(u"Mame Collection 1/MAME.EXE"_s));
}

// What a player meets who starts the emulator without a sound card on its line (as Kivrel never
// does): its question for one, waiting for a key before the game.
TEST_F(OverlappingThroughDosBox, WithoutASoundCardTheEmulatorAsksForOne)
{
    install(u"MAME"_s);
    const QString dir = h.emu.dos(u"MAME"_s) + u'\\';
    FileSlot slot;
    slot.writeFile(dir + u"RUNMAME.BAT"_s, launchScriptLines(dir, u"MAME.EXE"_s, QString()), Encoding::CodePage437);
    dosbox->start(startCommand(dir, u"pacman"_s), WindowStyle::NormalNoFocus, StartSetup{{}, true});
    ASSERT_TRUE(waitForFile(h.emu.host(u"MAME/SCREEN.TXT"_s), 30000)) << "pacman did not reach the question";
    EXPECT_TRUE(h.emu.read(u"MAME/SCREEN.TXT"_s).contains("Select the audio device:"));
    EXPECT_FALSE(h.emu.exists(u"MAME/LASTRUN.TXT"_s)) << "the game waits";
    ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    ASSERT_TRUE(dosbox->waitForLast(10000));
}

namespace {

// A DOS program standing in for an emulator that plays for about two seconds: it makes
// SLEEPING.TXT in the current folder, waits 40 ticks of the BIOS clock, and ends.
//   mov ah,3Ch / xor cx,cx / mov dx,name / int 21h / jc wait / mov bx,ax / mov ah,3Eh / int 21h
//   wait: mov ax,40h / mov es,ax / mov bx,[es:6Ch]
//   loop: mov ax,[es:6Ch] / sub ax,bx / cmp ax,40 / jb loop / mov ax,4C00h / int 21h
//   name: db "SLEEPING.TXT",0
const QByteArray sleeper("\xb4\x3c\x31\xc9\xba\x2b\x01\xcd\x21\x72\x06\x89\xc3\xb4\x3e\xcd\x21\xb8\x40\x00\x8e\xc0"
                         "\x26\x8b\x1e\x6c\x00\x26\xa1\x6c\x00\x29\xd8\x83\xf8\x28\x72\xf5\xb8\x00\x4c\xcd\x21"
                         "SLEEPING.TXT\0",
                         56);

} // namespace

// A second Run Game while a game plays rewrites RUNMAME.BAT beside the emulator, with a value whose
// text sits, in the new script, exactly where the playing DOSBox goes on reading once its emulator
// ends ("MD PROOF"). That DOSBox reads its own copy: nothing of the new text runs there.
TEST_F(PlayingThroughDosBox, ARunGameWhileAGamePlaysChangesNothingItsDosBoxRuns)
{
    const QString exe = h.emu.host(u"Arcade Games/MAME/MAME.EXE"_s);
    QFile::remove(exe);
    h.emu.write(u"Arcade Games/MAME/MAME.EXE"_s, sleeper);
    auto *skip = w->findChild<QCheckBox *>(u"chkSkipLines"_s);
    auto *lines = w->findChild<QLineEdit *>(u"txtSkipLines"_s);
    ASSERT_TRUE(skip && lines);
    skip->setChecked(true);
    const QString firstValue(20, u'x');
    lines->setText(firstValue);
    runGame(u"pacman"_s, u"\"Pac-Man (Midway)\""_s);
    const qint64 playing = dosbox->lastProcessId();
    ASSERT_GT(playing, 0) << h.messageBox.texts().join(u'\n').toStdString();
    const QByteArray before = h.emu.read(u"Arcade Games/MAME/RUNMAME.BAT"_s);
    ASSERT_TRUE(waitForFile(h.emu.host(u"Arcade Games/MAME/SLEEPING.TXT"_s), 30000)) << "the emulator did not start";

    // Where the playing DOSBox reads next: the line after the emulator's.
    const qsizetype next = before.indexOf("\r\n", before.indexOf("MAME.EXE")) + 2;
    const qsizetype value = before.indexOf(firstValue.toLatin1());
    ASSERT_GT(next - value, 0);
    lines->setText(u"1234567890"_s.repeated(4).left(next - value) + u"MD PROOF"_s);
    runGame(u"pacman"_s, u"\"Pac-Man (Midway)\""_s);
    const QByteArray after = h.emu.read(u"Arcade Games/MAME/RUNMAME.BAT"_s);
    ASSERT_EQ(after.mid(next, 8), "MD PROOF") << after.constData();
    const qint64 second = dosbox->lastProcessId();
    ASSERT_NE(second, playing);

    ASSERT_TRUE(waitForEnd(playing, 30000));
    ASSERT_TRUE(dosbox->waitForLast(30000));
    EXPECT_FALSE(h.emu.exists(u"Arcade Games/MAME/PROOF"_s)) << "the playing DOSBox ran a line of the new script";
    QDirIterator anywhere(h.emu.host(), {u"PROOF"_s}, QDir::AllEntries | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
    EXPECT_FALSE(anywhere.hasNext()) << anywhere.next().toStdString();
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
}
