// Playing a game: DOSBox's hardware from the options, what DOSBox cannot honour said once, a
// missing DPMI host named, and the emulator's error shown once DOSBox has ended, only when the
// emulator ended with a code other than 0 (on fakes, then through real DOSBox).

#include "platform/dosbox.h"
#include "platform/mirrorlog.h"
#include "support/bounds.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "support/selection.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"
#include "window/qtplatform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString noDpmi = QStringLiteral(KIVREL_BINARY_DIR "/standin/NODPMI.EXE");

// A window on fakes, started with an emulator, a selected set and a profile.
class Playing : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = &h.startWithEmulator();
        h.messageBox.shown.clear();
    }

    void select(const QByteArray &profile)
    {
        h.program.write(u"Kivrel.cfg"_s, profile);
        w->LoadProfile();
        test::selectAsIf(*w, u"pacman"_s, u"\"Pac-Man\""_s);
    }

    // Run Game, and what follows from the event loop (the fake's DOSBox ends at once).
    void runGame()
    {
        w->menuRun_Click();
        QCoreApplication::processEvents();
    }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

TEST_F(Playing, TheEmulatorsErrorIsShownWithTheGameOnceDOSBoxHasEnded)
{
    select("vsync\r\n");
    h.programStart.end = {1,
                          "loading rom 0: pacman.6e\r\npacman.6f NOT FOUND\r\nERROR: required files are missing, the "
                          "game cannot be run.\r\n",
                          false};
    w->menuRun_Click();
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(h.programStart.setups.back().recordOutput);
    EXPECT_TRUE(h.messageBox.shown.empty()) << "nothing before DOSBox has ended";
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    const QString text = h.messageBox.shown.front().text;
    EXPECT_TRUE(text.startsWith(u"\"Pac-Man\" (pacman) did not start."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"pacman.6f NOT FOUND\nERROR: required files are missing"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"loading"_s));
}

TEST_F(Playing, AGameThatRanOrWhoseEndIsUnknownShowsNothing)
{
    select("vsync\r\n");
    const QByteArray warning = "There are known problems with this game: cocktail mode is not supported.\r\n";
    for (const EmulatorEnd &end :
         {EmulatorEnd{0, "loading rom 0: pacman.6e\r\n", false}, EmulatorEnd{0, warning, false},
          EmulatorEnd{0, {}, false}, EmulatorEnd{std::nullopt, warning, false}, EmulatorEnd{}}) {
        h.programStart.end = end;
        runGame();
    }
    EXPECT_EQ(h.programStart.started.size(), 5u);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

TEST_F(Playing, AFailedEndThatSaidNothingReadableIsStillNamed)
{
    select("vsync\r\n");
    for (const QByteArray &output : {QByteArray(), QByteArray("\r\n \r\n")}) {
        h.messageBox.shown.clear();
        h.programStart.end = {2, output, false};
        runGame();
        ASSERT_EQ(h.messageBox.shown.size(), 1u);
        EXPECT_EQ(h.messageBox.shown.front().text,
                  u"\"Pac-Man\" (pacman) did not start: the emulator ended with code 2, "
                  "and Kivrel could not read what it wrote."_s);
    }
}

TEST_F(Playing, DOSBoxGetsTheHardwareOfTheProfileTheLaunchUses)
{
    select("soundcard 4\r\njoy fspro\r\n");
    runGame();
    ASSERT_EQ(h.programStart.setups.size(), 1u);
    const QStringList conf = h.programStart.setups.back().configuration;
    EXPECT_TRUE(conf.contains(u"gus=true"_s)) << conf.join(u'|').toStdString();
    EXPECT_TRUE(conf.contains(u"joysticktype=ch"_s));
    EXPECT_TRUE(conf.contains(u"fullscreen=true"_s));

    // A change on the option page reaches the next start, through the saved profile.
    w->findChild<QComboBox *>(u"cmbSoundCard"_s)->setCurrentText(u"1-Sound Blaster"_s);
    runGame();
    const QStringList next = h.programStart.setups.back().configuration;
    EXPECT_TRUE(next.contains(u"sbtype=sb16"_s)) << next.join(u'|').toStdString();
    EXPECT_TRUE(next.contains(u"gus=false"_s));
}

TEST_F(Playing, WhatDOSBoxCannotHonourIsSaidOnceUntilTheOptionsChange)
{
    select("soundcard 2\r\n");
    runGame();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"Pro Audio Spectrum"_s));
    EXPECT_EQ(h.programStart.started.size(), 1u) << "the launch goes on";

    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 1u) << "not on every start";

    auto *card = w->findChild<QComboBox *>(u"cmbSoundCard"_s);
    card->setCurrentText(u"6-Ensoniq Soundscape"_s);
    runGame();
    ASSERT_EQ(h.messageBox.shown.size(), 2u);
    EXPECT_TRUE(h.messageBox.shown.back().text.contains(u"Soundscape"_s));

    // A card DOSBox has, then the first one again: said again, since the options changed.
    card->setCurrentText(u"1-Sound Blaster"_s);
    runGame();
    card->setCurrentText(u"2-Pro Audio Spectrum"_s);
    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_EQ(h.programStart.started.size(), 5u);
}

TEST_F(Playing, AMissingDpmiHostIsNamedWhenChosenAndBeforeEachStart)
{
    QFile::remove(h.emu.host(u"MAME.EXE"_s));
    ASSERT_TRUE(QFile::copy(noDpmi, h.emu.host(u"MAME.EXE"_s))) << noDpmi.toStdString();
    h.fileDialog.choices.push_back(h.emu.dos(u"MAME.EXE"_s));
    w->cmdSetPath_Click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"CWSDPMI.EXE"_s));
    EXPECT_FALSE(h.messageBox.shown.front().asked);

    // Before a start the user chooses: Cancel starts nothing, OK starts all the same.
    select("vsync\r\n");
    h.messageBox.answers = {false, true};
    runGame();
    EXPECT_TRUE(h.programStart.started.empty());
    runGame();
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_TRUE(h.messageBox.shown.back().asked);

    // With the host beside it, nothing more is said.
    h.emu.write(u"CWSDPMI.EXE"_s, "MZ");
    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_EQ(h.programStart.started.size(), 2u);
}

TEST_F(Playing, ACatalogueErrorOfMegabytesIsReportedShort)
{
    QByteArray huge;
    for (int i = 0; i < 100; ++i)
        huge += "ERROR: " + QByteArray(20000, 'x') + "\r\n";
    h.programStart.onStart = [&](const QString &) { h.emu.write(u"QZFLIST.MGL"_s, huge); };
    QElapsedTimer clock;
    clock.start();
    w->cmdReBuild_Click();
    test::waitForList(w);
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
    ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').left(500).toStdString();
    const QString text = h.messageBox.shown.back().text;
    EXPECT_LT(text.size(), 4000);
    EXPECT_TRUE(text.contains(u"… and 9"_s)) << text.toStdString(); // "… and 93 more lines", or so
    EXPECT_TRUE(text.contains(u"Rebuild List"_s));
}

TEST_F(Playing, ACatalogueHoldingTheEmulatorsErrorIsReportedAndNotListed)
{
    struct Case {
        QByteArray catalogue;
        QString advice;
        QString quote; // the emulator's words as the box quotes them, apart from Kivrel's
    };
    for (const Case &c :
         {// An emulator that cannot even list its games names what it misses in columns.
          Case{"mame.ini      NOT FOUND\r\nhiscore.dat   NOT FOUND\r\nERROR: the emulator cannot start.\r\n",
               u"emulator's path is right"_s,
               u"mame.ini      NOT FOUND\nhiscore.dat   NOT FOUND\nERROR: the emulator cannot start."_s},
          Case{"Load error: no DPMI - Get csdpmi*b.zip\r\n", u"CWSDPMI.EXE"_s,
               u"Load error: no DPMI - Get csdpmi*b.zip"_s},
          Case{"Illegal command: MAME.EXE.\r\n", u"Set Mame Path"_s, u"Illegal command: MAME.EXE."_s}}) {
        h.messageBox.shown.clear();
        h.programStart.started.clear();
        h.programStart.onStart = [&](const QString &) { h.emu.write(u"QZFLIST.MGL"_s, c.catalogue); };
        w->cmdReBuild_Click();
        test::waitForList(w);
        EXPECT_EQ(h.programStart.started.size(), 1u) << "the same error again would say nothing new";
        ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
        const QString text = h.messageBox.shown.back().text;
        EXPECT_TRUE(text.contains(c.advice)) << text.toStdString();
        // Kivrel's words, then the emulator's as it wrote them, once, for the box's fixed-width font.
        EXPECT_EQ(h.messageBox.shown.back().quote, c.quote);
        EXPECT_EQ(text.count(c.quote), 1) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"\n\n"_s + c.quote)) << text.toStdString();
        EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"1"_s) << "the list stays as it was";
    }

    // At start-up such a catalogue is reported the same way, and nothing is listed.
    h.make();
    h.messageBox.shown.clear();
    h.window->Form_Load();
    h.waitForList();
    EXPECT_EQ(control<QLabel>(h.window, "lblTotalAvail")->text(), u"0"_s);
    EXPECT_TRUE(h.messageBox.texts().join(u'\n').contains(u"Illegal command: MAME.EXE."_s));
}

namespace {

const QString standIn = QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE");

// Run Game on the stand-in through a headless DOSBox of the test's own, with the output mirror.
class EndThroughDosBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP() << "dosbox is not installed: the runs through DOSBox are skipped";
        DosBoxProgramStart::Options options = headlessDosBox(tmp);
        dosbox = std::make_unique<DosBoxProgramStart>(options);
        h.emu.mkdir(u"Arcade Games/MAME/ROMS"_s);
        ASSERT_TRUE(QFile::copy(standIn, h.emu.host(u"Arcade Games/MAME/MAME.EXE"_s))) << standIn.toStdString();
        w = std::make_unique<FormMain>(
            Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
        fillNumericLists(*w);
        h.fileDialog.choices.push_back(h.emu.dos(u"Arcade Games/MAME/MAME.EXE"_s));
        w->cmdSetPath_Click();
        test::waitForList(w);
        h.messageBox.shown.clear();
    }

    void TearDown() override
    {
        if (dosbox && !dosbox->waitForLast(0))
            ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    }

    // Run Game on a set, as if its title had been selected.
    void start(const QString &romSet, const QString &title)
    {
        test::selectAsIf(*w, romSet, title);
        w->menuRun_Click();
        ASSERT_GT(dosbox->lastProcessId(), 0);
    }

    // The same, then the event loop until DOSBox has ended and the window has had a second for
    // its say.
    void play(const QString &romSet, const QString &title)
    {
        start(romSet, title);
        playOn();
    }

    void playOn()
    {
        const QString proc = u"/proc/%1"_s.arg(dosbox->lastProcessId());
        QElapsedTimer clock;
        clock.start();
        qint64 endedAt = -1;
        while (clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (endedAt < 0 && !QFileInfo::exists(proc))
                endedAt = clock.elapsed();
            if (endedAt >= 0 && (!h.messageBox.shown.empty() || clock.elapsed() - endedAt > 1000))
                return;
            QThread::usleep(500);
        }
        ADD_FAILURE() << "DOSBox did not end in 30 s";
    }

    TempDosDir tmp;
    Harness h;
    std::unique_ptr<DosBoxProgramStart> dosbox;
    std::unique_ptr<FormMain> w;
};

} // namespace

TEST_F(EndThroughDosBox, AWarningThenANormalEndShowsNothing)
{
    play(u"invaders"_s, u"\"Space Invaders\""_s);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_EQ(h.emu.read(u"Arcade Games/MAME/LASTRUN.TXT"_s), " invaders -soundcard 1\r\n");
    // The warning reached the mirror, and so did the emulator's code.
    const EmulatorEnd end = dosbox->lastEnd();
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(end.output.startsWith("There are known problems with this game: cocktail mode is not supported."))
        << end.output.toStdString();
    // A play, counted once, and the details say so.
    EXPECT_EQ(w->session().games().playerRecord(u"invaders"_s).timesPlayed, 1);
    EXPECT_TRUE(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played).startsWith(u"once, "_s))
        << control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played).toStdString();
}

TEST_F(EndThroughDosBox, AnEndWithCodeOneShowsTheEmulatorsWords)
{
    play(u"nosuch"_s, u"\"No Such Game\""_s);
    EXPECT_EQ(dosbox->lastEnd().exitCode, 1);
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_EQ(h.messageBox.shown.front().text,
              u"\"No Such Game\" (nosuch) did not start. The emulator said:\n\ngame \"nosuch\" not supported\nERROR: "
              "the game cannot be run."_s);
    EXPECT_EQ(w->session().games().playerRecord(u"nosuch"_s).timesPlayed, 0) << "a run that did not start is no play";
    EXPECT_TRUE(storedPlayerRecords(*w).isEmpty());
}

TEST_F(EndThroughDosBox, AnEmulatorThatWritesOnAndOnKeepsTheLogSmallAndItsLastWords)
{
    start(u"chatter"_s, u"chatter"_s);
    // The log, in the start's own tree while DOSBox runs: never more than a header and a full
    // ring, however much the emulator writes.
    const QString proc = u"/proc/%1"_s.arg(dosbox->lastProcessId());
    qint64 largest = 0;
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo::exists(proc) && clock.elapsed() < 30000) {
        for (QDirIterator it(tmp.host(u"cache"_s), {u"KVMIRROR.LOG"_s}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            largest = std::max(largest, QFileInfo(it.next()).size());
        QThread::usleep(2000);
    }
    playOn();
    EXPECT_GT(largest, 0) << "no log was seen while the stand-in wrote about 90 KB";
    EXPECT_LE(largest, kMirrorLogHeaderBytes + kMirrorLogRingBytes) << "the stand-in wrote about 90 KB";
    const EmulatorEnd end = dosbox->lastEnd();
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_TRUE(end.outputCut);
    EXPECT_TRUE(end.output.endsWith("chatter line 5000\r\nERROR: chatter could not stop talking.\r\n"));
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    const QString text = h.messageBox.shown.front().text;
    EXPECT_TRUE(text.startsWith(u"chatter did not start. The emulator said:\n\n… and "_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"chatter line 5000\nERROR: chatter could not stop talking."_s)) << text.toStdString();
}

TEST_F(EndThroughDosBox, DOSBoxClosedMidGameClaimsNothing)
{
    start(u"dkong"_s, u"\"Donkey Kong (US set 1)\""_s);
    // Its warning on the screen, the stand-in waits for a key; the player closes DOSBox instead.
    ASSERT_TRUE(waitForFile(h.emu.host(u"Arcade Games/MAME/SCREEN.TXT"_s), 30000));
    ASSERT_FALSE(dosbox->waitForLast(0));
    ASSERT_EQ(::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM), 0);
    playOn();
    EXPECT_EQ(dosbox->lastEnd().exitCode, std::nullopt);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

TEST(PlayingWithQtBoxes, TheQuestionsBeforeAStartAreBoxesThatGoOnWhenClosedWithoutWaitingInALoop)
{
    // The program's own message box: Run Game returns with the question open, the window's event
    // loop runs on, and the answer continues the start.
    Harness h;
    QtMessageBox boxes;
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    ASSERT_TRUE(QFile::copy(noDpmi, h.emu.host(u"MAME.EXE"_s))) << noDpmi.toStdString();
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\n");
    h.program.write(u"Kivrel.cfg"_s, "soundcard 2\r\n"); // a card DOSBox cannot give: said first
    Platform platform = h.platform();
    platform.messageBox = &boxes;
    FormMain window(platform);
    window.Form_Load();
    test::waitForList(window);
    window.session().database().finish();
    QCoreApplication::processEvents();
    // The missing host is said when the emulator is read at the start: close what is open.
    while (auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        open->done(QMessageBox::Ok);
    test::selectAsIf(window, u"pacman"_s, u"\"Pac-Man\""_s);

    const auto openBox = [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); };
    // A box that waited in a loop of its own would hold the test: it is closed after a while, and
    // the test sees that Run Game did not return with it open.
    QTimer unstick;
    QObject::connect(&unstick, &QTimer::timeout, [&openBox] {
        if (QMessageBox *box = openBox())
            box->done(QMessageBox::Ok);
    });
    unstick.start(1000);
    const auto answer = [&openBox](QMessageBox::StandardButton button) {
        QMessageBox *box = openBox();
        if (box)
            box->done(button);
        QCoreApplication::processEvents();
        return box != nullptr;
    };
    for (const QMessageBox::StandardButton last : {QMessageBox::Cancel, QMessageBox::Ok}) {
        window.menuRun_Click();
        // What DOSBox cannot honour (the first time), then the DPMI host's question.
        if (last == QMessageBox::Cancel) {
            ASSERT_NE(openBox(), nullptr) << "Run Game returned with its message open";
            EXPECT_TRUE(openBox()->text().contains(u"Pro Audio Spectrum"_s)) << openBox()->text().toStdString();
            EXPECT_TRUE(h.programStart.started.empty()) << "nothing starts before the message is closed";
            ASSERT_TRUE(answer(QMessageBox::Ok));
        }
        ASSERT_NE(openBox(), nullptr);
        EXPECT_TRUE(openBox()->text().contains(u"CWSDPMI.EXE"_s)) << openBox()->text().toStdString();
        EXPECT_TRUE(h.programStart.started.empty());
        ASSERT_TRUE(answer(last));
        EXPECT_EQ(openBox(), nullptr);
        EXPECT_EQ(h.programStart.started.size(), last == QMessageBox::Ok ? 1u : 0u);
    }
    EXPECT_TRUE(h.programStart.started.back().first.endsWith(u"RUNMAME.BAT pacman"_s));
}
