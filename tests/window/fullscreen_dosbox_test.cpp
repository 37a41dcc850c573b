// The full-screen view through real DOSBox, headless: F11, typing, Enter starts the stand-in
// emulator with the set found, and the view is back at the game once DOSBox has ended.

#include "platform/dosbox.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "window/fullscreenview.h"
#include "window/gamefind.h"
#include "window/optionpages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// KIVREL_BINARY_DIR has to be a string literal set by the build, as it is joined to the path at
// compile time.
const QString standIn = QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE");

// The stand-in's listing, as its -LISTFULL writes it.
const QByteArray listing = "Name:     Description:\r\n"
                           "pacman    \"Pac-Man (Midway)\"\r\n"
                           "galaga    \"Galaga (Namco rev. B)\"\r\n"
                           "dkong     \"Donkey Kong (US set 1)\"\r\n"
                           "invaders  \"Space Invaders\"\r\n"
                           "mspacman  \"Ms. Pac-Man\"\r\n";

} // namespace

TEST(FullScreenThroughDosBox, TypeEnterPlayAndTheViewIsBackAtTheGame)
{
    if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
        GTEST_SKIP() << "dosbox is not installed (sudo apt-get install dosbox): the runs through DOSBox are skipped";
    ASSERT_TRUE(QFileInfo::exists(standIn)) << "the stand-in emulator was not built: " << standIn.toStdString();
    Harness h;
    TempDosDir tmp;
    DosBoxProgramStart::Options options = headlessDosBox(tmp);
    DosBoxProgramStart dosbox(options);

    h.emu.mkdir(u"Arcade/MAME/ROMS"_s);
    ASSERT_TRUE(QFile::copy(standIn, h.emu.host(u"Arcade/MAME/MAME.EXE"_s)));
    // Galaga is the only listed game given a set, so it is the one that can be run.
    h.emu.write(u"Arcade/MAME/ROMS/galaga.zip"_s, "PK\x05\x06");
    h.emu.write(u"Arcade/MAME/QZFLIST.MGL"_s, listing);
    // Built here rather than by h.make(), to put the real DOSBox start in the platform beside the
    // harness's fakes. Declared after h and dosbox, the window is destroyed before the objects it
    // points to.
    FormMain w(Platform{&h.messageBox, &h.fileDialog, &dosbox, &h.programDir, h.platform().dataDir});
    fillNumericLists(w);
    // The answer must be queued before cmdSetPath_Click() asks for a file.
    h.fileDialog.choices.push_back(h.emu.dos(u"Arcade/MAME/MAME.EXE"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    // Drops whatever the set-up said, so that the check after the run sees only messages of the
    // run.
    h.messageBox.shown.clear();
    control<QListWidget>(w, "listMain")->setCurrentRow(0);
    w.ShowAllGames();
    test::waitForList(w);
    w.show();
    w.activateWindow();
    // F11 is a shortcut, and Qt matches it only while the window is active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));

    FullScreenView *view = control<FullScreenView>(w, "fullScreenView");
    QTest::keyClick(&w, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == view; }));
    // Of the five titles only Galaga's contains "gal", and it becomes the current game without a
    // further key.
    QTest::keyClicks(view->list(), u"gal"_s);
    ASSERT_EQ(view->list()->currentIndex().data().toString(), u"\"Galaga (Namco rev. B)\""_s);
    QTest::keyClick(view->list(), Qt::Key_Return);

    // The stand-in runs and records its command line; DOSBox ends; the view is in front again.
    const QString lastRun = h.emu.host(u"Arcade/MAME/LASTRUN.TXT"_s);
    EXPECT_TRUE(waitForFile(lastRun, 30000)) << "the emulator did not run";
    QElapsedTimer clock;
    clock.start();
    // Polls without blocking and lets events run in between, for at most 30 seconds.
    while (!dosbox.waitForLast(0) && clock.elapsed() < 30000)
        QTest::qWait(20);
    if (!dosbox.waitForLast(0)) {
        ::kill(static_cast<pid_t>(dosbox.lastProcessId()), SIGTERM);
        // FAIL() leaves the test, so the process is ended first and does not outlive it.
        FAIL() << "DOSBox did not end";
    }
    QTest::qWait(200); // the end arrives from the event loop
    // Read once DOSBox has ended, not when the file first appears and may still be incomplete. The
    // leading space is part of the command line as recorded.
    EXPECT_EQ(h.emu.read(u"Arcade/MAME/LASTRUN.TXT"_s), " galaga -soundcard 1\r\n");
    EXPECT_TRUE(view->isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == view; }));
    EXPECT_EQ(view->list()->currentIndex().data().toString(), u"\"Galaga (Namco rev. B)\""_s);
    // A failed start could speak in the view or in the message box, so both have to be silent.
    EXPECT_EQ(view->shownMessage(), QString());
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();

    // Escape: the desktop window, at the same game, with the same find text.
    QTest::keyClick(view->list(), Qt::Key_Escape);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), u"gal"_s);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"galaga"_s);
}
