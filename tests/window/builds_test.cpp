// Several builds of the emulator in the window, on fakes: "Add Emulator…" and the Emulators list,
// Run Game in the folder of the build a set is Good in, the message after a failed start naming
// the build, and a build made the default; with one build nothing of it shows.

#include "support/controls.h"
#include "support/fakes.h"
#include "window/gamedetails.h"
#include "window/qtplatform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

SetCheck checked(RomStatus status)
{
    SetCheck check;
    check.status = status;
    if (status == RomStatus::Bad)
        check.problems.push_back({RomProblem::WrongCrc, "pacman.6f", 0x970602ea, 0, 4096, 4096});
    return check;
}

class WindowBuilds : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = &h.startWithEmulator();
        h.messageBox.shown.clear();
    }

    // Selects a title as a click on its row does.
    void select(const QString &title)
    {
        const int row = int(w->session().games().shownTitles().indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        control<QListView>(*w, "listGames")->setCurrentIndex(w->session().games().index(row));
    }

    QString romCheck() { return control<GameDetailsPanel>(*w, "gameDetails")->value(GameDetailsPanel::RomCheck); }

    // Adds the emulator in the folder "V60" as a second build, its listing holding galaga.
    void addSecondBuild()
    {
        h.emu.write(u"V60/MAME.EXE"_s, "emulator");
        h.emu.write(u"V60/QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\npacman   \"Pac-Man\"\r\n");
        h.fileDialog.choices.push_back(h.emu.dos(u"V60/MAME.EXE"_s));
        const std::size_t started = h.programStart.commands.size();
        control<QAction>(*w, "menuAddEmulator")->trigger();
        test::waitForList(w); // the list of both builds is read on a worker
        // What the database knows of the builds (nothing) is in before the test sets what each found.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->isCheckingRoms(); }));
        // Added, it is listed at once by its own start, in its own folder, as Rebuild List lists it.
        ASSERT_EQ(h.programStart.commands.size(), started + 1);
        EXPECT_EQ(h.programStart.commands.back().folder, h.emu.dos(u"V60\\"_s));
        const auto rebuilding = std::find_if(h.messageBox.shown.begin(), h.messageBox.shown.end(),
                                             [](const auto &shown) { return shown.text == u"ReBuilding List!"_s; });
        ASSERT_NE(rebuilding, h.messageBox.shown.end()) << h.messageBox.texts().join(u'\n').toStdString();
        h.messageBox.shown.erase(rebuilding);
        h.programStart.started.clear();
        h.programStart.commands.clear();
        h.programStart.setups.clear();
    }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

TEST_F(WindowBuilds, WithOneBuildNothingOfThemShows)
{
    select(u"\"Pac-Man\""_s);
    EXPECT_FALSE(control<QMenu>(*w, "menuRunWith")->menuAction()->isVisible());
    w->session().setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Bad)}});
    EXPECT_EQ(romCheck(), u"Bad (runs with warnings): pacman.6f: wrong CRC (expected: 970602ea found: 00000000)"_s);
    control<QAction>(*w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(*w, "tblBuilds");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 2)->text(), h.emu.dos(u"MAME.EXE"_s));
    EXPECT_EQ(table->item(0, 3)->text(), u"not yet"_s);
    EXPECT_FALSE(control<QPushButton>(*w, "cmdBuildDefault")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*w, "cmdBuildRemove")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(*w, "cmdBuildRebuild")->isEnabled());
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(WindowBuilds, EachGameRunsInTheFolderOfItsBuildAndAFailedStartNamesIt)
{
    addSecondBuild();
    ASSERT_EQ(w->session().builds().size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_EQ(w->session().games().shownTitles(), (QStringList{u"\"Galaga\""_s, u"\"Pac-Man\""_s}));
    // The same emulator again is refused, and said so.
    h.fileDialog.choices.push_back(h.emu.dos(u"V60/MAME.EXE"_s));
    control<QAction>(*w, "menuAddEmulator")->trigger();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"on its list already"_s));
    EXPECT_EQ(w->session().builds().size(), 2u);
    h.messageBox.shown.clear();

    Session &session = w->session();
    session.noteListingMade(0, u"0.37b16"_s);
    session.noteListingMade(1, u"0.60"_s);
    session.setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Good)}, {u"galaga"_s, checked(RomStatus::Missing)}});
    session.setCheckResults(1, {{u"pacman"_s, checked(RomStatus::Bad)}, {u"galaga"_s, checked(RomStatus::Good)}});
    select(u"\"Galaga\""_s);
    EXPECT_EQ(romCheck(), u"Missing in 0.37b16; Good in 0.60"_s);
    EXPECT_EQ(control<QLabel>(*w, "lblAvail")->text(), u"Yes"_s);
    auto *runWith = control<QMenu>(*w, "menuRunWith");
    EXPECT_TRUE(runWith->menuAction()->isVisible());
    EXPECT_EQ(control<QAction>(*w, "menuRunWith0")->text(), u"0.37b16 (Missing)"_s);
    EXPECT_EQ(control<QAction>(*w, "menuRunWith1")->text(), u"0.60 (Good)"_s);
    EXPECT_EQ(control<QAction>(*w, "menuRunWithAny")->text(), u"Newest Build Where Good (now 0.60)"_s);

    h.programStart.end = {1, "ERROR: required files are missing, the game cannot be run.\r\n", false};
    control<QAction>(*w, "menuRun")->trigger();
    ASSERT_EQ(h.programStart.commands.size(), 1u);
    EXPECT_EQ(h.programStart.commands.back().folder, h.emu.dos(u"V60\\"_s));
    EXPECT_TRUE(h.emu.read(u"V60/RUNMAME.BAT"_s).contains("MAME.EXE %1"));
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown.front().text.startsWith(u"\"Galaga\" (galaga) with the build 0.60 did not start."_s))
        << h.messageBox.shown.front().text.toStdString();
    h.messageBox.shown.clear();

    // The newer build refuses an option: the message says it is left out of that build's line from
    // now on, once; the older build's line keeps it.
    control<QCheckBox>(*w, "chkVSync")->click();
    h.programStart.end = {1, "error: unknown option -vsync\r\n", false};
    control<QAction>(*w, "menuRun")->trigger();
    EXPECT_TRUE(h.emu.read(u"V60/RUNMAME.BAT"_s).contains("MAME.EXE %1 -vsync -soundcard 1 \r\n"));
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(
        u"Kivrel leaves -vsync out of the build 0.60's launch line from now on: start the game again."_s))
        << h.messageBox.shown.front().text.toStdString();
    control<QAction>(*w, "menuRun")->trigger();
    EXPECT_TRUE(h.emu.read(u"V60/RUNMAME.BAT"_s).contains("MAME.EXE %1 -soundcard 1 \r\n"));
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 2u);
    EXPECT_FALSE(h.messageBox.shown.back().text.contains(u"Kivrel leaves"_s)) << "said once";
    control<QAction>(*w, "menuEmulators")->trigger();
    EXPECT_EQ(control<QTableWidget>(*w, "tblBuilds")->item(1, 4)->text(), u"-vsync"_s);
    EXPECT_EQ(control<QTableWidget>(*w, "tblBuilds")->item(0, 4)->text(), u""_s);
    // The build's refused options are listed, and forgotten on a click: the line holds -vsync again.
    control<QTableWidget>(*w, "tblBuilds")->selectRow(1);
    EXPECT_EQ(control<QLabel>(*w, "lblBuildRefused")->text(), u"0.60 refused -vsync: left off its launch line."_s);
    auto *forget = control<QPushButton>(*w, "cmdBuildForgetOptions");
    ASSERT_TRUE(forget->isEnabled());
    forget->click();
    EXPECT_EQ(control<QLabel>(*w, "lblBuildRefused")->text(), u"0.60 has refused no option."_s);
    EXPECT_FALSE(forget->isEnabled());
    control<QTableWidget>(*w, "tblBuilds")->selectRow(0);
    EXPECT_FALSE(forget->isEnabled());
    control<QPushButton>(*w, "cmdBuildClose")->click();
    h.programStart.end = {0, {}, false};
    control<QAction>(*w, "menuRun")->trigger();
    EXPECT_TRUE(h.emu.read(u"V60/RUNMAME.BAT"_s).contains("MAME.EXE %1 -vsync -soundcard 1 \r\n"));
    QCoreApplication::processEvents();
    h.messageBox.shown.clear();

    // Good in the older build only: run there, with no question; pinned to the newer, where it is
    // Bad, the player is asked first.
    select(u"\"Pac-Man\""_s);
    control<QAction>(*w, "menuRun")->trigger();
    EXPECT_EQ(h.programStart.commands.back().folder, h.emu.dos() + u'\\');
    EXPECT_TRUE(h.emu.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -vsync -soundcard 1 \r\n"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.messageBox.shown.empty());
    h.messageBox.answers.push_back(false);
    control<QAction>(*w, "menuRunWith1")->trigger();
    EXPECT_EQ(h.programStart.commands.size(), 5u) << "Cancel starts nothing";
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().asked);
    EXPECT_EQ(session.records().pinnedBuild(u"pacman"_s), 1) << "the choice stays";
    EXPECT_TRUE(control<QAction>(*w, "menuRunWith1")->isChecked());
    control<QAction>(*w, "menuRunWithAny")->trigger();
    EXPECT_EQ(session.records().pinnedBuild(u"pacman"_s), -1);
    EXPECT_EQ(h.programStart.commands.size(), 5u) << "letting go of the choice starts nothing";

    // Pinned to a build where a file is not found: the emulator would refuse it, so Kivrel starts
    // nothing and asks nothing, naming the file.
    SetCheck notFound;
    notFound.status = RomStatus::Bad;
    notFound.problems.push_back({RomProblem::NotFound, "pacman.6f", 0x970602ea, 0, 4096, -1});
    session.setCheckResults(1, {{u"pacman"_s, notFound}, {u"galaga"_s, checked(RomStatus::Good)}});
    h.messageBox.shown.clear();
    control<QAction>(*w, "menuRunWith1")->trigger();
    EXPECT_EQ(h.programStart.commands.size(), 5u) << "nothing started";
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_FALSE(h.messageBox.shown.front().asked);
    EXPECT_EQ(h.messageBox.shown.front().text,
              u"Kivrel did not start pacman: the emulator cannot run it, as files it needs are missing: pacman.6f: "
              "not found."_s);
    EXPECT_EQ(romCheck(), u"Good in 0.37b16; Bad (cannot run) in 0.60: pacman.6f: not found"_s);
}

TEST_F(WindowBuilds, ABuildMadeTheDefaultIsTheOneTheLocationFileNames)
{
    addSecondBuild();
    const QByteArray before = h.program.read(u"QXCONFIG.CFG"_s);
    control<QAction>(*w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(*w, "tblBuilds");
    ASSERT_EQ(table->rowCount(), 2);
    table->selectRow(1);
    EXPECT_TRUE(control<QPushButton>(*w, "cmdBuildDefault")->isEnabled());
    control<QPushButton>(*w, "cmdBuildDefault")->click();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    const QByteArray after = h.program.read(u"QXCONFIG.CFG"_s);
    QByteArray expected = before;
    expected.replace(QByteArray(h.emu.dos().toUtf8() + '\\'), QByteArray(h.emu.dos(u"V60"_s).toUtf8() + '\\'));
    EXPECT_EQ(after, expected) << "the same three lines, naming the other build";
    EXPECT_EQ(control<QLabel>(*w, "lblMamePath")->text(), h.emu.dos(u"V60/MAME.EXE"_s));
    EXPECT_EQ(table->item(0, 2)->text(), h.emu.dos(u"V60/MAME.EXE"_s));
    EXPECT_EQ(table->item(1, 2)->text(), h.emu.dos(u"MAME.EXE"_s));
    EXPECT_EQ(w->session().games().shownTitles(), (QStringList{u"\"Galaga\""_s, u"\"Pac-Man\""_s}));
}

// The first emulator added, with none chosen yet, is the default one, and is listed at once too.
TEST(WindowBuildsFirst, TheFirstEmulatorAddedIsTheDefaultAndListedAtOnce)
{
    Harness h;
    FormMain &w = h.start(); // no emulator yet: the first start's question is cancelled
    ASSERT_TRUE(w.session().location().path.isEmpty());
    h.messageBox.shown.clear();
    h.emu.write(u"MAME.EXE"_s, "emulator");
    h.programStart.onStart = [&h](const QString &) {
        h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\n");
    };
    h.fileDialog.choices.push_back(h.emu.dos(u"MAME.EXE"_s));
    control<QAction>(w, "menuAddEmulator")->trigger();
    test::waitForList(w);
    ASSERT_EQ(w.session().builds().size(), 1u);
    EXPECT_EQ(w.session().location().path, h.emu.dos(u"MAME.EXE"_s));
    EXPECT_TRUE(h.program.exists(u"QXCONFIG.CFG"_s));
    ASSERT_EQ(h.programStart.commands.size(), 1u);
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    EXPECT_EQ(w.session().games().shownTitles(), QStringList{u"\"Galaga\""_s});
}

// The Emulators list tells the builds apart: a name (the version until the player gives one),
// the version (which the player can type), the folder cut in its middle and whole in a field the
// keyboard reaches, the default marked; Remove asks first and says what stays.
TEST_F(WindowBuilds, TheEmulatorsListTellsTheBuildsApartAndRemoveAsksFirst)
{
    addSecondBuild();
    Session &session = w->session();
    session.noteListingMade(0, u"0.37b16"_s);
    control<QAction>(*w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(*w, "tblBuilds");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), u"Default"_s);
    EXPECT_EQ(table->verticalHeaderItem(1)->text(), QString());
    EXPECT_EQ(table->item(0, 0)->text(), u"0.37b16"_s) << "named by its version until it has a name";
    EXPECT_TRUE(table->item(0, 0)->font().italic());
    EXPECT_EQ(table->textElideMode(), Qt::ElideMiddle);

    // The version typed in its cell: the second build is the newest, and named by it.
    ASSERT_TRUE(table->item(1, 1)->flags().testFlag(Qt::ItemIsEditable));
    table->item(1, 1)->setText(u"0.60"_s);
    EXPECT_EQ(session.builds()[1].version, u"0.60"_s);
    EXPECT_TRUE(session.builds()[1].versionTyped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->item(1, 0)->text() == u"0.60"_s; }));
    session.setCheckResults(0, {{u"galaga"_s, checked(RomStatus::Good)}});
    session.setCheckResults(1, {{u"galaga"_s, checked(RomStatus::Good)}});
    EXPECT_EQ(session.buildToRun(u"galaga"_s), 1);
    table->item(1, 0)->setText(u"Newer"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table->item(1, 0)->font().italic(); }));
    EXPECT_EQ(table->item(1, 0)->text(), u"Newer"_s);

    // The selected build's whole folder, in a field of its own that Tab reaches.
    auto *folder = control<QLineEdit>(*w, "txtBuildFolder");
    table->selectRow(1);
    EXPECT_EQ(folder->text(), h.emu.dos(u"V60/MAME.EXE"_s));
    EXPECT_TRUE(folder->isReadOnly());
    EXPECT_NE(folder->focusPolicy() & Qt::TabFocus, 0);
    table->selectRow(0);
    EXPECT_EQ(folder->text(), h.emu.dos(u"MAME.EXE"_s));

    // Remove asks, naming the build and what stays; Cancel keeps it.
    table->selectRow(1);
    h.messageBox.answers.push_back(false);
    control<QPushButton>(*w, "cmdBuildRemove")->click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    const FakeMessageBox::Shown asked = h.messageBox.shown.front();
    EXPECT_TRUE(asked.asked);
    for (const QString &said : {u"Newer"_s, h.emu.dos(u"V60/MAME.EXE"_s), u"favourites"_s, u"plays"_s})
        EXPECT_TRUE(asked.text.contains(said)) << said.toStdString() << " in " << asked.text.toStdString();
    EXPECT_EQ(session.builds().size(), 2u);
    h.messageBox.shown.clear();
    control<QPushButton>(*w, "cmdBuildRemove")->click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_EQ(session.builds().size(), 1u);
    EXPECT_EQ(table->rowCount(), 1);
}

// catver.ini, history.dat and mameinfo.dat are the collection's: found beside any build, and
// still there when another build is made the default.
TEST_F(WindowBuilds, TheSupportFilesBesideAnyBuildStayWhenTheDefaultChanges)
{
    h.emu.write(u"CATVER.INI"_s, "[Category]\r\npacman=Maze / Collect\r\ngalaga=Shooter / Flying Vertical\r\n");
    h.emu.write(u"V60/HISTORY.DAT"_s, "$info=galaga,\r\n$bio\r\nGalaga (c) 1981 Namco.\r\n$end\r\n");
    h.emu.write(u"V60/MAMEINFO.DAT"_s, "$info=pacman,\r\n$mame\r\nPac-Man runs well.\r\n$end\r\n");
    QSignalSpy read(&w->session(), &Session::supportFilesRead);
    addSecondBuild();
    Session &session = w->session();
    const auto expectAll = [&](const char *when) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty(); })) << when;
        read.clear();
        QCoreApplication::processEvents();
        EXPECT_TRUE(session.hasCategories()) << when;
        EXPECT_TRUE(control<QComboBox>(*w, "cmbCategory")->isEnabled()) << when;
        EXPECT_EQ(session.historyOf(u"galaga"_s), u"Galaga (c) 1981 Namco."_s) << when;
        EXPECT_EQ(session.historyOf(u"pacman"_s), u"Pac-Man runs well."_s) << when;
    };
    expectAll("with the second build added");
    control<QAction>(*w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(*w, "tblBuilds");
    table->selectRow(1);
    control<QPushButton>(*w, "cmdBuildDefault")->click();
    ASSERT_EQ(session.location().path, h.emu.dos(u"V60/MAME.EXE"_s));
    expectAll("with the second build the default");
}

// A build written into Kivrel-window.ini by hand that cannot be one is said in a message at the
// start, naming it, once; the Emulators list leaves it out and the file keeps it.
TEST_F(WindowBuilds, AHandEditedBuildThatCannotBeOneIsSaidOnceAtTheStart)
{
    h.program.write(u"data/Kivrel-window.ini"_s, "[builds]\n1\\path=D:\\\\MAME060\\\\MAME.EXE\nsize=1\n");
    w = &h.start();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"\"D:\\MAME060\\MAME.EXE\""_s))
        << h.messageBox.shown[0].text.toStdString();
    control<QAction>(*w, "menuEmulators")->trigger();
    EXPECT_EQ(control<QTableWidget>(*w, "tblBuilds")->rowCount(), 1);
    addSecondBuild();
    EXPECT_EQ(h.messageBox.shown.size(), 1u) << "said once";
    EXPECT_TRUE(h.program.read(u"data/Kivrel-window.ini"_s).contains("D:\\\\MAME060\\\\MAME.EXE"));
}

// After every dialog of the builds the keyboard is with a window of Kivrel's, where the player
// was: also once the Emulators list has been opened and closed, through Qt's own file dialog and
// the message boxes of the listing that follows.
TEST(BuildsFocus, AfterEmulatorsAndAddEmulatorTheKeyboardIsWithKivrelsWindow)
{
    Harness h;
    QtFileDialog files;
    QtMessageBox boxes;
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    h.emu.write(u"MAME.EXE"_s, "emulator");
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\n");
    h.emu.write(u"V60/MAME.EXE"_s, "emulator");
    h.emu.write(u"V60/QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\n");
    Platform platform = h.platform();
    platform.fileDialog = &files;
    platform.messageBox = &boxes;
    FormMain w(platform);
    w.Form_Load();
    test::waitForList(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
    const auto withKivrel = [&w](QWidget *window) {
        return QTest::qWaitFor([&] {
            QWidget *focused = QApplication::focusWidget();
            return QApplication::activeWindow() == window && focused && focused->window() == window;
        });
    };

    // About, closed with its button: back to the main window.
    control<QAction>(w, "menuAbout")->trigger();
    QWidget *about = control<QPushButton>(w, "cmdDone")->window();
    ASSERT_TRUE(withKivrel(about));
    QTest::keyClick(control<QPushButton>(w, "cmdDone"), Qt::Key_Space);
    EXPECT_TRUE(withKivrel(&w)) << "after About";

    // Emulators… opened and closed with its button: back to the main window.
    control<QAction>(w, "menuEmulators")->trigger();
    QWidget *emulators = control<QTableWidget>(w, "tblBuilds")->window();
    ASSERT_TRUE(withKivrel(emulators));
    QTest::keyClick(control<QPushButton>(w, "cmdBuildClose"), Qt::Key_Space);
    EXPECT_TRUE(withKivrel(&w)) << "after Emulators…";

    // Add Emulator…: the file's name typed into Qt's dialog, then the rebuild's box answered.
    bool chosen = false;
    QTimer::singleShot(50, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(h.emu.host(u"V60/MAME.EXE"_s));
        QTest::keyClick(name, Qt::Key_Return);
        chosen = true;
    });
    control<QAction>(w, "menuAddEmulator")->trigger(); // returns with the dialog open
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }));
    ASSERT_EQ(w.session().builds().size(), 2u);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }));
    EXPECT_EQ(box->text(), u"ReBuilding List!"_s);
    QTest::keyClick(box, Qt::Key_Return);
    test::waitForList(w);
    EXPECT_TRUE(withKivrel(&w)) << "after Add Emulator…";
    while (auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        open->done(QMessageBox::Ok);
}
