// Two builds of the emulator through the real DOSBox: the demo's two stand-ins, 0.37b16 and 0.60,
// each in its own folder with its own ROMS. Each build's listing and information are made by its
// own DOSBox start; the details name both builds' results; Run Game starts a set with the build
// where it is Good (the stand-in in that build's folder records it); a pin to the other build is
// obeyed and outlives a restart; removing a build keeps the player's favourites and history.
#include "platform/dosbox.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "window/formbuilds.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString demoOlder = QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME");
const QString demoNewer = QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME060");

class BuildsThroughDosBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP() << "dosbox is not installed: the runs through DOSBox are skipped";
        ASSERT_TRUE(QFileInfo::exists(demoNewer + u"/MAME.EXE"_s)) << "the demo's second build was not built";
        options = headlessDosBox(tmp);
        dosbox = std::make_unique<DosBoxProgramStart>(options);
        ASSERT_TRUE(copyTree(demoOlder, h.emu.host(u"Arcade/MAME37"_s)));
        ASSERT_TRUE(copyTree(demoNewer, h.emu.host(u"Arcade/MAME60"_s)));
    }

    void TearDown() override
    {
        if (dosbox && !dosbox->waitForLast(0))
            ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    }

    std::unique_ptr<FormMain> makeWindow()
    {
        auto w = std::make_unique<FormMain>(
            Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
        fillNumericLists(*w);
        return w;
    }

    // A window whose emulator is the older build, chosen and listed by DOSBox, its sets checked.
    std::unique_ptr<FormMain> windowOnTheOlderBuild()
    {
        std::unique_ptr<FormMain> w = makeWindow();
        h.fileDialog.choices.push_back(h.emu.dos(u"Arcade/MAME37/MAME.EXE"_s));
        w->cmdSetPath_Click();
        test::waitForList(w);
        QSignalSpy checked(w.get(), &FormMain::romCheckFinished);
        w->cmdReBuild_Click();
        test::waitForList(w);
        EXPECT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the ROM check did not end";
        return w;
    }

    // Selects a set of the list as a click on its row does.
    static void select(FormMain &w, const QString &romSet)
    {
        const GameModel &games = w.session().games();
        for (int row = 0; row < games.shownCount(); ++row) {
            if (games.index(row).data(GameModel::RomSetRole).toString() == romSet) {
                control<QListView>(w, "listGames")->setCurrentIndex(games.index(row));
                return;
            }
        }
        ADD_FAILURE() << romSet.toStdString() << " is not listed";
    }

    QString romCheckOf(FormMain &w, const QString &romSet)
    {
        select(w, romSet);
        return control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::RomCheck);
    }

    // Waits for DOSBox's end and for the window to hear of it; false when it did not end.
    bool playUntilTheEnd()
    {
        QElapsedTimer clock;
        clock.start();
        while (!dosbox->waitForLast(0) && clock.elapsed() < 30000)
            QTest::qWait(20);
        QTest::qWait(200); // the end arrives from the event loop
        return dosbox->waitForLast(0);
    }

    // What the stand-in of a build's folder recorded, from this run on.
    QByteArray lastRun(const char *folder) const
    {
        const QString path = u"Arcade/%1/LASTRUN.TXT"_s.arg(QLatin1StringView(folder));
        return h.emu.exists(path) ? h.emu.read(path) : QByteArray();
    }
    void forgetRuns() const
    {
        QFile::remove(h.emu.host(u"Arcade/MAME37/LASTRUN.TXT"_s));
        QFile::remove(h.emu.host(u"Arcade/MAME60/LASTRUN.TXT"_s));
    }

    TempDosDir tmp;
    Harness h;
    DosBoxProgramStart::Options options;
    std::unique_ptr<DosBoxProgramStart> dosbox;
};

} // namespace

TEST_F(BuildsThroughDosBox, EachSetRunsWithTheBuildWhereItIsGoodAPinHoldsAndRemovingKeepsTheRecords)
{
    std::unique_ptr<FormMain> w = windowOnTheOlderBuild();
    ASSERT_FALSE(HasFailure());
    QSignalSpy checked(w.get(), &FormMain::romCheckFinished);

    // The second build: added from the File menu, and listed and checked at once by its own
    // DOSBox start, its games in the list (galaga, which the older build's listing now leaves out).
    EXPECT_FALSE(h.emu.exists(u"Arcade/MAME60/QZFLIST.MGL"_s));
    QByteArray olderListing = h.emu.read(u"Arcade/MAME37/QZFLIST.MGL"_s);
    const qsizetype galagaLine = olderListing.indexOf("\ngalaga ");
    ASSERT_GE(galagaLine, 0) << olderListing.toStdString();
    olderListing.remove(galagaLine + 1, olderListing.indexOf('\n', galagaLine + 1) - galagaLine);
    h.emu.write(u"Arcade/MAME37/QZFLIST.MGL"_s, olderListing);
    h.fileDialog.choices.push_back(h.emu.dos(u"Arcade/MAME60/MAME.EXE"_s));
    control<QAction>(*w, "menuAddEmulator")->trigger();
    ASSERT_EQ(w->session().builds().size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    test::waitForList(w);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the added build's check did not end";
    // Listed by its own emulator, in its own folder; galaga is Good only there.
    EXPECT_TRUE(h.emu.exists(u"Arcade/MAME60/QZFLIST.MGL"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().checkIn(1, u"galaga"_s) != nullptr; }));
    EXPECT_EQ(w->session().checkIn(1, u"galaga"_s)->status, RomStatus::Good);
    EXPECT_TRUE(romCheckOf(*w, u"galaga"_s).endsWith(u"; Good in 0.60"_s)) << romCheckOf(*w, u"galaga"_s).toStdString();
    EXPECT_EQ(control<QLabel>(*w, "lblTotalAvail")->text(), u"5"_s);
    EXPECT_EQ(h.messageBox.texts(), (QStringList{u"ReBuilding List!"_s, u"ReBuilding List!"_s}));
    control<QAction>(*w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(*w, "tblBuilds");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_NE(table->item(1, 3)->text(), u"not yet"_s);
    // Listed again from the Emulators list.
    table->selectRow(1);
    QElapsedTimer clock;
    clock.start();
    while (w->isCheckingRoms() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    checked.clear();
    h.messageBox.shown.clear();
    QFile::remove(h.emu.host(u"Arcade/MAME60/QZFLIST.MGL"_s));
    control<QPushButton>(*w, "cmdBuildRebuild")->click();
    test::waitForList(w);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the second build's check did not end";
    EXPECT_TRUE(h.emu.exists(u"Arcade/MAME60/QZFLIST.MGL"_s));
    // Its information names no version, as the DOS builds' does not; its help's first line does.
    EXPECT_FALSE(h.emu.read(u"Arcade/MAME60/QZFINFO.TXT"_s).contains("emulator ("));
    EXPECT_TRUE(h.emu.read(u"Arcade/MAME60/QZFHELP.TXT"_s).startsWith("M.A.M.E. v0.60 ("));
    EXPECT_EQ(h.messageBox.texts(), (QStringList{u"ReBuilding List!"_s}));
    // Each build's version as its help printed it, and when its listing was made.
    EXPECT_EQ(table->item(0, 1)->text(), u"0.37b16"_s);
    EXPECT_EQ(table->item(1, 1)->text(), u"0.60"_s);
    EXPECT_EQ(table->item(1, 2)->text(), h.emu.dos(u"Arcade/MAME60/MAME.EXE"_s));
    EXPECT_NE(table->item(1, 3)->text(), u"not yet"_s);
    // Export ROM List asks which build's list it writes, and says where it wrote it.
    QSignalSpy exported(w.get(), &FormMain::romListExported);
    h.messageBox.shown.clear();
    h.fileDialog.saveChoices.push_back(h.emu.dos(u"out60.dat"_s));
    control<QAction>(*w, "menuExportRomList")->trigger();
    auto *which = w->findChild<QInputDialog *>(u"exportRomListBuild"_s);
    ASSERT_NE(which, nullptr);
    ASSERT_EQ(which->comboBoxItems().size(), 2);
    EXPECT_TRUE(which->comboBoxItems()[1].contains(h.emu.dos(u"Arcade/MAME60/MAME.EXE"_s)));
    which->setTextValue(which->comboBoxItems()[1]);
    which->done(QDialog::Accepted);
    ASSERT_TRUE(exported.wait(10000));
    const QByteArray dat = h.emu.read(u"out60.dat"_s);
    EXPECT_TRUE(dat.contains("MAME60")) << "the header names the build's folder";
    EXPECT_FALSE(dat.contains("MAME37"));
    EXPECT_EQ(h.messageBox.texts(),
              QStringList{u"Kivrel wrote the ROM list of the build 0.60 to %1."_s.arg(h.emu.dos(u"out60.dat"_s))});
    h.messageBox.shown.clear();
    // The player names a build in place.
    table->item(1, 0)->setText(u"Newer"_s);
    EXPECT_EQ(w->session().builds()[1].name, u"Newer"_s);
    table->item(1, 0)->setText(QString());
    control<QPushButton>(*w, "cmdBuildClose")->click();

    // One list: each set once; the details name both builds; the mark is the best.
    EXPECT_EQ(control<QLabel>(*w, "lblTotalAvail")->text(), u"5"_s);
    EXPECT_EQ(
        romCheckOf(*w, u"pacman"_s),
        u"Good in 0.37b16; Bad (runs with warnings) in 0.60: pacman.6e: wrong CRC (expected: c1e6ab10 found: f9369829)"_s);
    const QString galaga = romCheckOf(*w, u"galaga"_s);
    EXPECT_TRUE(galaga.startsWith(u"Bad (cannot run) in 0.37b16: "_s)) << galaga.toStdString();
    EXPECT_TRUE(galaga.endsWith(u"; Good in 0.60"_s)) << galaga.toStdString();
    EXPECT_EQ(w->session().games().checkResult(u"galaga"_s)->status, RomStatus::Good);

    // Good only in the older build: run by it. Good only in the newer: run by that one.
    h.messageBox.shown.clear();
    forgetRuns();
    select(*w, u"pacman"_s);
    control<QAction>(*w, "menuRun")->trigger();
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME37"), " pacman -soundcard 1\r\n");
    EXPECT_EQ(lastRun("MAME60"), "");
    select(*w, u"galaga"_s);
    control<QAction>(*w, "menuRun")->trigger();
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME60"), " galaga -soundcard 1\r\n");
    EXPECT_EQ(lastRun("MAME37"), " pacman -soundcard 1\r\n");
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();

    // Pinned to the newer build from "Run with": it runs there, Bad or not, once the player agrees.
    select(*w, u"pacman"_s);
    control<QAction>(*w, "menuFavourite")->trigger();
    auto *runWith = control<QMenu>(*w, "menuRunWith");
    EXPECT_TRUE(runWith->menuAction()->isVisible());
    EXPECT_TRUE(control<QListView>(*w, "listGames")->actions().contains(runWith->menuAction()));
    EXPECT_TRUE(control<QAction>(*w, "menuRunWithAny")->isChecked());
    forgetRuns();
    control<QAction>(*w, "menuRunWith1")->trigger();
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME60"), " pacman -soundcard 1\r\n");
    EXPECT_EQ(lastRun("MAME37"), "");
    EXPECT_TRUE(control<QAction>(*w, "menuRunWith1")->isChecked());

    // A restart: the builds, the pin and what each build's check found are there again; Run Game
    // and Enter in the full-screen view obey the pin.
    w.reset();
    w = makeWindow();
    QSignalSpy known(w.get(), &FormMain::romCheckFinished);
    w->Form_Load();
    test::waitForList(w);
    ASSERT_TRUE(known.wait(30000) || !known.isEmpty());
    ASSERT_EQ(w->session().builds().size(), 2u);
    EXPECT_EQ(w->session().records().pinnedBuild(u"pacman"_s), 1);
    forgetRuns();
    h.messageBox.shown.clear();
    control<QListWidget>(*w, "listMain")->setCurrentRow(0);
    w->show();
    FullScreenView *view = control<FullScreenView>(*w, "fullScreenView");
    w->openFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isOpen(); }));
    QTest::keyClicks(view->list(), u"pac-man ("_s);
    ASSERT_EQ(view->list()->currentIndex().data(GameModel::RomSetRole).toString(), u"pacman"_s);
    QTest::keyClick(view->list(), Qt::Key_Return);
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME60"), " pacman -soundcard 1\r\n");
    EXPECT_EQ(lastRun("MAME37"), "");
    QTest::keyClick(view->list(), Qt::Key_Escape);

    // The plays counted with both builds are one record; removing the newer build keeps them, and
    // the favourite, and lets go of its pin.
    QSignalSpy records(&w->session(), &Session::gameKnowledgeChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().games().playerRecord(u"pacman"_s).timesPlayed == 3; }))
        << w->session().games().playerRecord(u"pacman"_s).timesPlayed;
    control<QAction>(*w, "menuEmulators")->trigger();
    table = control<QTableWidget>(*w, "tblBuilds");
    table->selectRow(1);
    control<QPushButton>(*w, "cmdBuildRemove")->click();
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(w->session().builds().size(), 1u);
    EXPECT_FALSE(control<QMenu>(*w, "menuRunWith")->menuAction()->isVisible());
    w.reset();
    w = makeWindow();
    QSignalSpy loaded(w.get(), &FormMain::knowledgeLoaded);
    w->Form_Load();
    test::waitForList(w);
    ASSERT_TRUE(loaded.wait(30000) || !loaded.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().games().playerRecord(u"galaga"_s).timesPlayed == 1; }));
    const PlayerRecord pacman = w->session().games().playerRecord(u"pacman"_s);
    EXPECT_TRUE(pacman.favourite);
    EXPECT_EQ(pacman.timesPlayed, 3);
    EXPECT_EQ(w->session().records().pinnedBuild(u"pacman"_s), -1);
    EXPECT_EQ(romCheckOf(*w, u"pacman"_s), u"Good"_s) << "with one build the details read as ever";
}

namespace {

// A ROM file of the demo folder, by the rule its files follow (tools/standin/demofiles.cpp).
QByteArray demoRom(const QByteArray &name, int size)
{
    unsigned seed = 0;
    for (const char c : name)
        seed += static_cast<unsigned char>(c);
    seed &= 0xFF;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((seed * 7 + unsigned(i) * 13 + unsigned(i >> 8) * 5) & 0xFF);
    return bytes;
}

} // namespace

// What the check found decides what runs: the clone mspacman, whose files are all in its parent's
// archive, and invaders kept as a folder of its files (the demo has no archive of it) are Good,
// "Available: Yes", and start from Run Game and from Enter in the full-screen view.
TEST_F(BuildsThroughDosBox, ThisGamesOptionsOfAGamePinnedToTheOtherBuildLandInThatBuildsMameCfg)
{
    std::unique_ptr<FormMain> w = windowOnTheOlderBuild();
    ASSERT_FALSE(HasFailure());
    QSignalSpy checked(w.get(), &FormMain::romCheckFinished);
    h.fileDialog.choices.push_back(h.emu.dos(u"Arcade/MAME60/MAME.EXE"_s));
    control<QAction>(*w, "menuAddEmulator")->trigger();
    ASSERT_EQ(w->session().builds().size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    control<QAction>(*w, "menuEmulators")->trigger();
    control<QTableWidget>(*w, "tblBuilds")->selectRow(1);
    QElapsedTimer clock;
    clock.start();
    while (w->isCheckingRoms() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    checked.clear();
    control<QPushButton>(*w, "cmdBuildRebuild")->click();
    test::waitForList(w);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the second build's check did not end";
    control<QPushButton>(*w, "cmdBuildClose")->click();
    h.messageBox.shown.clear();

    // VSync for all games; pacman, Good in the default build, pinned to the other one.
    control<QCheckBox>(*w, "chkVSync")->click();
    select(*w, u"pacman"_s);
    forgetRuns();
    control<QAction>(*w, "menuRunWith1")->trigger();
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME60"), " pacman -vsync -soundcard 1\r\n");

    // "This game" names the build whose MAME.CFG holds the game's options, and writes there.
    auto *video = control<QComboBox>(*w, "cmbOptionsForVideo");
    EXPECT_EQ(video->itemText(1), u"This game (pacman, in 0.60)"_s);
    QTest::keyClick(video, Qt::Key_Down);
    ASSERT_EQ(video->currentIndex(), 1);
    control<QCheckBox>(*w, "chkVSync")->click(); // off for pacman
    EXPECT_EQ(h.emu.read(u"Arcade/MAME60/MAME.CFG"_s), "[pacman]\r\nvsync = no\r\n");
    EXPECT_FALSE(h.emu.exists(u"Arcade/MAME37/MAME.CFG"_s));
    EXPECT_FALSE(control<QCheckBox>(*w, "chkVSync")->isChecked()) << "the page reads the file it wrote";
    EXPECT_EQ(control<QLabel>(*w, "lblOptions")->text(), u"own (1)"_s);

    // Its start leaves the option to that file.
    forgetRuns();
    control<QAction>(*w, "menuRun")->trigger();
    ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
    EXPECT_EQ(lastRun("MAME60"), " pacman -soundcard 1\r\n");
    EXPECT_EQ(lastRun("MAME37"), "");
    // Nothing said but the question before each start of a set Bad in that build.
    for (const QString &text : h.messageBox.texts())
        EXPECT_TRUE(text.endsWith(u"Press OK to start it all the same, or Cancel to leave it."_s))
            << text.toStdString();
}

TEST_F(BuildsThroughDosBox, AGoodCloneAndASetKeptAsAFolderRunFromRunGameAndTheFullScreenView)
{
    for (const char *file : {"invaders.h", "invaders.g", "invaders.f", "invaders.e"})
        h.emu.write(u"Arcade/MAME37/ROMS/invaders/"_s + QLatin1StringView(file), demoRom(file, 2048));
    std::unique_ptr<FormMain> w = windowOnTheOlderBuild();
    ASSERT_FALSE(HasFailure());
    h.messageBox.shown.clear();

    for (const QString &set : {u"mspacman"_s, u"invaders"_s}) {
        EXPECT_EQ(romCheckOf(*w, set), u"Good"_s) << set.toStdString();
        EXPECT_EQ(control<QLabel>(*w, "lblAvail")->text(), u"Yes"_s) << set.toStdString();
        forgetRuns();
        control<QAction>(*w, "menuRun")->trigger();
        ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
        EXPECT_EQ(lastRun("MAME37"), " " + set.toLatin1() + " -soundcard 1\r\n");
    }

    control<QListWidget>(*w, "listMain")->setCurrentRow(0);
    w->show();
    FullScreenView *view = control<FullScreenView>(*w, "fullScreenView");
    w->openFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isOpen(); }));
    for (const auto &[typed, set] : {std::pair(u"ms"_s, u"mspacman"_s), std::pair(u"inv"_s, u"invaders"_s)}) {
        while (!w->session().findText().isEmpty())
            QTest::keyClick(view->list(), Qt::Key_Backspace);
        QTest::keyClicks(view->list(), typed);
        ASSERT_EQ(view->list()->currentIndex().data(GameModel::RomSetRole).toString(), set);
        forgetRuns();
        QTest::keyClick(view->list(), Qt::Key_Return);
        ASSERT_TRUE(playUntilTheEnd()) << "DOSBox did not end";
        EXPECT_EQ(lastRun("MAME37"), " " + set.toLatin1() + " -soundcard 1\r\n");
    }
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}
