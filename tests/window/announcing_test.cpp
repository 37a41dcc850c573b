// What the window says of changes a player may not see happen, and the state it shows for them:
// the status line after a find, a filter or Run Game that starts nothing, "Filters on", why an
// empty list is empty, and the details and Run Game following what is listed.

#include "support/controls.h"
#include "window/catalogueenv.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class AnnouncingTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/galaga.zip"_s, "zip"); // the others' sets are missing
        w->ShowAllGames();
        waitForList(w);
        w->show();
        control<QListWidget>(w, "listMain")->setCurrentRow(0);
    }
    QString status() const { return control<QLabel>(w, "lblStatus")->text(); }
    QString heardOf(QWidget *widget, QAccessible::Text kind) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(kind) : QString();
    }
    QLineEdit *find() const { return control<QLineEdit>(w, "txtFind"); }
    QListView *games() const { return control<QListView>(w, "listGames"); }
    GameDetailsPanel *details() const { return control<GameDetailsPanel>(w, "gameDetails"); }
};

} // namespace

TEST_F(AnnouncingTest, AFindSaysItsCountAndAFindOfNothingSaysWhyAndRunsNothing)
{
    select(kGalaga);
    EXPECT_TRUE(control<QAction>(w, "menuRun")->isEnabled());
    QTest::keyClicks(find(), u"pac"_s);
    EXPECT_EQ(status(), u"2 of 6 shown"_s);
    // The line is a notification to a screen reader, which speaks it as it shows anew.
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(control<QLabel>(w, "lblStatus"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::Notification);
    EXPECT_EQ(line->text(QAccessible::Name), u"2 of 6 shown"_s);
    EXPECT_EQ(heardOf(find(), QAccessible::Description), u"2 of 6 shown"_s) << "heard in the field typed into";

    find()->clear();
    QTest::keyClicks(find(), u"zzz"_s);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(status(), u"Nothing matches \"zzz\"."_s);
    EXPECT_EQ(heardOf(games(), QAccessible::Description), u"Nothing matches \"zzz\"."_s);
    // The game selected before is not listed: not shown in the details, and not run.
    EXPECT_EQ(details()->value(GameDetailsPanel::Played), QString());
    EXPECT_FALSE(details()->favourite()->isEnabled());
    EXPECT_FALSE(control<QAction>(w, "menuRun")->isEnabled());
    QTest::keyClick(find(), Qt::Key_Return);
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_EQ(status(), u"No game to run. Nothing matches \"zzz\"."_s);

    // Cleared, the game is listed again and shown.
    find()->clear();
    EXPECT_EQ(status(), u"6 games listed."_s);
    EXPECT_EQ(details()->value(GameDetailsPanel::Played), u"Never"_s);
    EXPECT_TRUE(control<QAction>(w, "menuRun")->isEnabled());
}

TEST_F(AnnouncingTest, EnterOnAGameThatCannotRunSaysWhy)
{
    select(kPacMan);
    ASSERT_FALSE(control<QAction>(w, "menuRun")->isEnabled());
    games()->setFocus();
    QTest::keyClick(games(), Qt::Key_Return);
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_EQ(status(), u"Pac-Man (Midway) cannot be run: its ROM set pacman is not in the emulator's ROMS folder."_s);
}

TEST_F(AnnouncingTest, NoFavouritesYetIsSaidAndFiltersOnShowsWhateverTabIsInFront)
{
    select(kGalaga);
    control<QRadioButton>(w, "optShowFavourites")->click();
    waitForList(w);
    EXPECT_TRUE(listed().isEmpty());
    const QString why = u"No favourites yet: mark a game with Favourite or Ctrl+D."_s;
    EXPECT_EQ(status(), why);
    EXPECT_EQ(heardOf(games(), QAccessible::Description), why);
    EXPECT_FALSE(control<QAction>(w, "menuRun")->isEnabled());

    control<QRadioButton>(w, "optShowAll")->click();
    waitForList(w);
    auto *filtersOn = control<QLabel>(w, "lblFiltersOn");
    EXPECT_FALSE(filtersOn->isVisibleTo(w));
    GameFilters filters;
    filters.players = 2;
    w->session().setFilters(filters);
    for (const GameDetailsPanel::Page page :
         {GameDetailsPanel::PicturePage, GameDetailsPanel::HistoryPage, GameDetailsPanel::FiltersPage}) {
        details()->showPage(page);
        EXPECT_TRUE(filtersOn->isVisibleTo(w)) << int(page);
    }
    // No game says how many players it has: nothing passes, and that is why.
    EXPECT_EQ(status(), u"No game passes the filters: \"All Any\" on the Filters tab clears them."_s);
    w->session().setFilters(GameFilters());
    EXPECT_FALSE(filtersOn->isVisibleTo(w));
}

TEST(WindowPlace, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnIt)
{
    // Twice the scale on a 1280x1024 screen: the room is 640x512 (less a panel), the window larger.
    const QRect room(0, 0, 640, 488);
    struct Case {
        QRect window;
        QPoint placed;
    };
    const Case cases[] = {
        {{-153, -40, 946, 620}, {0, 0}},    // centred, it began off the left
        {{500, 400, 300, 200}, {340, 288}}, // kept where it ran off the right and the bottom
        {{20, 30, 300, 200}, {20, 30}},     // within the room: as it was
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormMain::placedWithin(c.window, room), c.placed) << c.window.x() << "," << c.window.y();
}

TEST_F(AnnouncingTest, ThePlaceAndTheLastGameComeBackAtTheNextStart)
{
    select(kGalaga);
    w->move(QPoint(30, 20));
    w->menuExit_Click();
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    FormMain &again = h.start();
    waitForList(again);
    ASSERT_TRUE(again.session().selected().has_value());
    EXPECT_EQ(again.session().selected()->romSet, u"galaga"_s);
    EXPECT_EQ(control<QListView>(again, "listGames")->currentIndex().data().toString(), kGalaga);
    const QRect room = again.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(again.frameGeometry().topLeft()));
}

TEST_F(AnnouncingTest, AClosedListChangedWithTheArrowsIsSaidWithItsCaption)
{
    control<QListWidget>(w, "listMain")->setCurrentRow(1); // the Video page
    control<QCheckBox>(w, "chkRes")->setChecked(true);
    auto *resolution = control<QComboBox>(w, "cmbRes");
    w->activateWindow();
    resolution->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([resolution] { return resolution->hasFocus(); }));
    QTest::keyClick(resolution, Qt::Key_Down);
    EXPECT_EQ(status(), u"Specify Resolution: %1"_s.arg(resolution->currentText()));
    QTest::keyClick(resolution, Qt::Key_Down);
    EXPECT_EQ(status(), u"Specify Resolution: 640x480"_s);
    // A list labelled by a caption of its own says that caption.
    auto *order = control<QComboBox>(w, "cmbOrder");
    control<QListWidget>(w, "listMain")->setCurrentRow(0);
    order->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([order] { return order->hasFocus(); }));
    QTest::keyClick(order, Qt::Key_Down);
    EXPECT_EQ(status(), u"Order: Most played"_s);
}

TEST_F(AnnouncingTest, AfterAboutAndEmulatorsTheWindowHasTheKeysAgain)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; }));
    control<QAction>(w, "menuAbout")->trigger();
    auto *aboutWindow = w->findChild<QDialog *>(u"formAbout"_s);
    ASSERT_NE(aboutWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([aboutWindow] { return QApplication::activeWindow() == aboutWindow; }));
    // Return on "Done!", which has the focus, presses it.
    QTest::keyClick(control<QPushButton>(aboutWindow, "cmdDone"), Qt::Key_Return);
    EXPECT_FALSE(aboutWindow->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; })) << "after About";

    control<QAction>(w, "menuEmulators")->trigger();
    auto *builds = w->findChild<QDialog *>(u"formBuilds"_s);
    ASSERT_NE(builds, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([builds] { return QApplication::activeWindow() == builds; }));
    QTest::keyClick(builds, Qt::Key_Escape);
    EXPECT_FALSE(builds->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; })) << "after Emulators";
}
