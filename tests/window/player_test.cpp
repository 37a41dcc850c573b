// The player's own list on the Games page: favourites from the box, the context menu and Ctrl+D;
// "Show Favourites" with the find field inside it; plays counted only for a normal end; the list's
// order remembered; "Export My Games…"; and a database gone, damaged or read-only between starts.

#include "support/controls.h"
#include "support/fakes.h"
#include "support/selection.h"
#include "support/stores.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// The Player tests start the program's main window on folders of their own, work it through its
// controls, and compare three things: what the controls show, what the session's records hold, and
// what the stores on disk hold. The harness answers for message boxes, file dialogs and started
// programs, so a test sets those answers before the step that asks for them. Files and seeded
// records must be in place before restart(), which gives a new window on the same folders; what is
// still there afterwards came from disk. A change of choice or a rebuild fills the list on a
// worker and has to be waited for.
const QByteArray kListing = "Name:     Description:\r\n"
                            "pacman   \"Pac-Man\"\r\n"
                            "galaga   \"Galaga\"\r\n"
                            "dkong    \"Donkey Kong\"\r\n"
                            "mspacman \"Ms. Pac-Man, the \"Plus\" edition\"\r\n"
                            "invaders \"Space Invaders\"\r\n";

class Player : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so no marks or plays pass from one test to the next.
    // The restart() comes last because the window reads these files as it starts.
    void SetUp() override
    {
        h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                                 u"MameDir="_s + h.emu.dos() + u"\\"_s}));
        // This one option serves as a marker: later tests look for the checked chkNoScan box and
        // for these exact bytes to tell that the profile was applied and left alone.
        h.program.write(u"Kivrel.cfg"_s, "noscanlines\r\n");
        h.emu.write(u"MAME.EXE"_s, "emulator");
        h.emu.write(u"QZFLIST.MGL"_s, kListing);
        h.emu.mkdir(u"ROMS"_s);
        for (const char *set : {"pacman", "galaga", "dkong", "mspacman", "invaders"})
            h.emu.write(u"ROMS/%1.zip"_s.arg(QLatin1StringView(set)), "zip");
        restart();
    }

    // A new start of the program, on the same folders.
    void restart()
    {
        // The harness owns the window and w only borrows it. A control fetched before a restart
        // belongs to the earlier window, so tests fetch their controls again afterwards.
        w = &h.start();
        // What the start itself said is dropped here, so that a test counts only later messages. A
        // test about the start's own messages calls h.start() directly instead.
        h.messageBox.shown.clear();
    }

    // The user selects the game of this title in the list.
    void select(const QString &title)
    {
        // A title keeps the quotes it has in the listing, so callers pass "Galaga" with them. A
        // title that is not shown gives -1 and fails below; that failure leaves this helper only,
        // and the calling test runs on.
        const int row = int(w->session().games().shownTitles().indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        control<QListView>(w, "listGames")->setCurrentIndex(w->session().games().index(row));
        ASSERT_EQ(w->session().games().selected()->title, title);
    }

    // Reads the record in memory, while stored() reads what was written; comparing the two shows
    // that a mark was written through.
    bool favourite(const QString &set) const { return w->session().games().playerRecord(set).favourite; }
    QStringList shown() const { return w->session().games().shownTitles(); }
    QCheckBox *box() const { return control<GameDetailsPanel>(w, "gameDetails")->favourite(); }
    QString emulator() const { return h.emu.host(u"MAME.EXE"_s); }
    QHash<QString, PlayerRecord> stored() const { return storedPlayerRecords(*w); }

    // Ctrl+D as the user presses it, in the shown and active window.
    void pressCtrlD()
    {
        // A shortcut is taken only in an active window, so the first press shows the window and
        // waits for it. Later presses in the same window find it visible and skip the wait.
        if (!w->isVisible()) {
            w->show();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        QTest::keyClick(control<QListView>(w, "listGames"), Qt::Key_D, Qt::ControlModifier);
    }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

// The box, the menu entry and the shortcut are three ways to one mark. Each is used in turn, and
// the others are read afterwards to see that they followed.
TEST_F(Player, TheBoxTheMenuAndCtrlDToggleTheSelectedGamesMark)
{
    EXPECT_FALSE(box()->isEnabled()) << "nothing is selected yet";
    EXPECT_FALSE(control<QAction>(w, "menuFavourite")->isEnabled());
    EXPECT_EQ(control<QListView>(w, "listGames")->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(control<QListView>(w, "listGames")->actions().contains(control<QAction>(w, "menuFavourite")));
    EXPECT_EQ(shownCaption(control<QAction>(w, "menuFavourite")->text()), u"Favourite"_s);
    EXPECT_EQ(control<QAction>(w, "menuFavourite")->shortcut(), QKeySequence(u"Ctrl+D"_s));

    select(u"\"Galaga\""_s);
    ASSERT_TRUE(box()->isEnabled());
    box()->click();
    EXPECT_TRUE(favourite(u"galaga"_s));
    EXPECT_TRUE(control<QAction>(w, "menuFavourite")->isChecked());
    // The row is looked up by title because the list is sorted: Galaga is second in the listing
    // and second by title too, but other games move.
    const int galagaRow = int(shown().indexOf(u"\"Galaga\""_s));
    EXPECT_TRUE(w->session().games().index(galagaRow).data(GameModel::FavouriteRole).toBool()) << "the list's star";

    pressCtrlD();
    EXPECT_FALSE(favourite(u"galaga"_s));
    EXPECT_FALSE(box()->isChecked());
    pressCtrlD();
    EXPECT_TRUE(favourite(u"galaga"_s));
    EXPECT_TRUE(box()->isChecked());

    select(u"\"Pac-Man\""_s);
    EXPECT_FALSE(box()->isChecked()) << "the details follow the selection";
    // The entry is checkable and acts on the selection, so this marks Pac-Man and leaves Galaga's
    // mark alone.
    control<QAction>(w, "menuFavourite")->trigger(); // the context menu's entry
    EXPECT_TRUE(favourite(u"pacman"_s));
    EXPECT_TRUE(box()->isChecked());
    box()->click();
    EXPECT_FALSE(favourite(u"pacman"_s));

    // Written through: the database holds exactly the marks shown.
    EXPECT_EQ(stored().keys(), QStringList{u"galaga"_s});
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

// The views show what the records hold, whoever changed them: a mark made through the core shows
// in the box, the context menu's entry and the list's star; an order chosen there in the choice.
TEST_F(Player, TheViewsShowWhatTheRecordsHold)
{
    select(u"\"Galaga\""_s);
    // The changes below go to the records directly and no control is clicked for them, so the
    // views can only have learned of them from the records.
    PlayerRecords &records = w->session().records();
    records.markFavourite(u"galaga"_s, true);
    EXPECT_TRUE(box()->isChecked());
    EXPECT_TRUE(control<QAction>(w, "menuFavourite")->isChecked());
    EXPECT_TRUE(
        w->session().games().index(int(shown().indexOf(u"\"Galaga\""_s))).data(GameModel::FavouriteRole).toBool());
    control<QRadioButton>(w, "optShowFavourites")->click();
    test::waitForList(w); // another choice is read on a worker
    EXPECT_EQ(shown(), QStringList{u"\"Galaga\""_s});
    records.markFavourite(u"galaga"_s, false);
    EXPECT_FALSE(box()->isChecked());
    // No wait is needed here: taking the mark away drops the row at once, whereas the change of
    // choice above had to be read first.
    EXPECT_TRUE(shown().isEmpty()) << "Show Favourites follows";

    QComboBox *order = control<GameDetailsPanel>(w, "gameDetails")->order();
    records.setOrder(GameModel::Order::LastPlayed);
    EXPECT_EQ(order->currentText(), u"Last played"_s);
    records.setOrder(GameModel::Order::Title);
    EXPECT_EQ(order->currentText(), u"Title"_s);
}

// The mark must belong to the set name, not to the title or to the line in the listing. The
// rebuild changes both of the latter to show it.
TEST_F(Player, AFavouriteSurvivesARestartAndARebuild)
{
    select(u"\"Donkey Kong\""_s);
    box()->click();
    restart();
    EXPECT_TRUE(favourite(u"dkong"_s));
    select(u"\"Donkey Kong\""_s);
    EXPECT_TRUE(box()->isChecked());

    // The rebuilt list renames the title and moves the line: the mark stays with the set.
    h.programStart.onStart = [this](const QString &) {
        h.emu.write(u"QZFLIST.MGL"_s,
                    "Name:     Description:\r\npacman   \"Pac-Man\"\r\ndkong    \"Donkey Kong (US set "
                    "1)\"\r\ngalaga   \"Galaga\"\r\n");
    };
    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    // Five zips are still in ROMS, but the new listing names three sets, and the list follows the
    // listing.
    ASSERT_EQ(shown().size(), 3);
    const int row = int(shown().indexOf(u"\"Donkey Kong (US set 1)\""_s));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(w->session().games().index(row).data(GameModel::FavouriteRole).toBool());
    EXPECT_FALSE(
        w->session().games().index(int(shown().indexOf(u"\"Galaga\""_s))).data(GameModel::FavouriteRole).toBool());
    // Taken off so that no later program start writes the listing again.
    h.programStart.onStart = nullptr;
    restart();
    EXPECT_TRUE(favourite(u"dkong"_s));
}

TEST_F(Player, ShowFavouritesListsExactlyTheFavouritesAndFindsInsideThem)
{
    // Marked in an order that is not the sorted one, so the list compared below shows that the
    // titles are sorted and not kept in the order of marking.
    for (const QString &title : {u"\"Galaga\""_s, u"\"Pac-Man\""_s, u"\"Ms. Pac-Man, the \"Plus\" edition\""_s}) {
        select(title);
        box()->click();
    }
    QRadioButton *option = control<GameDetailsPanel>(w, "gameDetails")->showFavourites();
    option->click();
    test::waitForList(w);
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "optShowAll")->isChecked());
    EXPECT_EQ(shown(), (QStringList{u"\"Galaga\""_s, u"\"Ms. Pac-Man, the \"Plus\" edition\""_s, u"\"Pac-Man\""_s}));
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"3"_s);

    // The find field narrows inside the favourites, and lets them all back when cleared.
    QTest::keyClicks(control<GameFind>(w, "gameFind")->field(), u"pac"_s);
    // "Space Invaders" holds "pac" as well, in "Space", and is not a favourite. Its absence shows
    // that the find field searches the favourites only and not the whole listing.
    EXPECT_EQ(shown(), (QStringList{u"\"Ms. Pac-Man, the \"Plus\" edition\""_s, u"\"Pac-Man\""_s}));
    control<GameFind>(w, "gameFind")->field()->clear();
    EXPECT_EQ(shown().size(), 3);

    // Unmarking a game inside the choice takes it off the list at once.
    select(u"\"Galaga\""_s);
    box()->click();
    EXPECT_EQ(shown(), (QStringList{u"\"Ms. Pac-Man, the \"Plus\" edition\""_s, u"\"Pac-Man\""_s}));
    // The total follows the shortened list, from 3 to 2, without the choice being read again.
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"2"_s);

    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(shown().size(), 5);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

TEST_F(Player, ThePadsYTogglesTheGameAtItsPlace)
{
    // Nothing is selected beforehand. The signal carries the game's place in the list, and the
    // handler has to both select that game and mark it; the full-screen view itself is not shown.
    const int row = int(shown().indexOf(u"\"Space Invaders\""_s));
    emit control<FullScreenView>(w, "fullScreenView")->favouriteToggleWanted(w->session().games().index(row));
    EXPECT_TRUE(favourite(u"invaders"_s));
    EXPECT_EQ(w->session().games().selected()->romSet, u"invaders"_s);
    EXPECT_TRUE(box()->isChecked());
}

// The cases run in order on one game and the count carries over, so times is the running total and
// not the gain of that case: 1, 1, 1, 2. Only code 0 adds a play, whatever was printed, and only
// code 1 brings a message; an end without a code does neither.
TEST_F(Player, APlayCountsOnlyWhenTheEmulatorEndedWithZero)
{
    struct Case {
        const char *what;
        std::optional<int> code;
        qint64 times;
        QString played;
        std::size_t messages;
    };
    const Case cases[] = {
        {"code 0, whatever it printed", 0, 1, u"once, 0 s"_s, 0},
        {"code 1: did not start", 1, 1, u"once, 0 s"_s, 1},
        {"no code (DOSBox closed)", std::nullopt, 1, u"once, 0 s"_s, 0},
        {"code 0 again", 0, 2, u"2 times, 0 s"_s, 0},
    };
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), QString());
    select(u"\"Galaga\""_s);
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), u"Never"_s);
    // The second of slack keeps the comparison below true even for a time held in whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        h.messageBox.shown.clear();
        h.programStart.end = EmulatorEnd{c.code,
                                         "There are known problems with this game: cocktail mode is not "
                                         "supported.\r\n",
                                         false};
        // The end set above is handled once events are processed, not within this call, so the
        // checks have to come after processEvents().
        w->menuRun_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->session().games().playerRecord(u"galaga"_s).timesPlayed, c.times);
        EXPECT_EQ(stored().value(u"galaga"_s).timesPlayed, c.times);
        EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), c.played);
        // Holds for the two uncounted ends too, since the first case has already given galaga a
        // last play.
        EXPECT_FALSE(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::LastPlayed).isEmpty());
        EXPECT_EQ(h.messageBox.shown.size(), c.messages) << h.messageBox.texts().join(u'\n').toStdString();
    }
    const QDateTime last = w->session().games().playerRecord(u"galaga"_s).lastPlayed;
    EXPECT_GE(last, before);
    EXPECT_LE(last, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(w->session().games().playerRecord(u"pacman"_s), PlayerRecord()) << "only the set played";

    // Counted for the set that was started, even when another game is selected by its end.
    h.programStart.end = EmulatorEnd{0, {}, false};
    w->menuRun_Click();
    // The selection changes between the start and its end. A count that went to the selected game
    // would fall on pacman; it has to take galaga from 2 to 3.
    select(u"\"Pac-Man\""_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->session().games().playerRecord(u"galaga"_s).timesPlayed, 3);
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), u"Never"_s)
        << "Pac-Man's details stay";
}

TEST_F(Player, EachDetailIsHeardWithItsValueAsTheScreenShowsIt)
{
    // Information as the emulator gives it: a set, its year (maybe none) and its maker.
    const auto info = [](const QString &set, const QString &year, const QString &maker) {
        GameInfo game;
        game.name = set;
        game.year = year;
        game.manufacturer = maker;
        game.driverStatus = u"good"_s;
        return game;
    };
    const GameInfo galaga = info(u"galaga"_s, u"1981"_s, u"Namco"_s);
    const GameInfo invaders = info(u"invaders"_s, QString(), u"Midway"_s);
    // Information and check results are given to the model directly, so no emulator has to be
    // asked. Only two sets get any, and invaders has no year, for the empty case below.
    w->session().games().setInformation({{u"galaga"_s, galaga}, {u"invaders"_s, invaders}});
    w->session().games().setCheckResults(
        {{u"galaga"_s, SetCheck{RomStatus::Good, {}, {}}}, {u"invaders"_s, SetCheck{RomStatus::Missing, {}, {}}}});
    // What a screen reader says of each value: the caption it is labelled by, then its name, the
    // value the screen shows (the caption only once: it is not in the name too).
    const auto heard = [this] {
        // The result has one entry for each row, in the order of GameDetailsPanel::Row, so that it
        // can be indexed by a row. A missing reader still adds an entry, which keeps the later
        // rows at their places.
        QStringList names;
        for (int row = 0; row < GameDetailsPanel::RowCount; ++row) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(
                control<GameDetailsPanel>(w, "gameDetails")->valueLabel(GameDetailsPanel::Row(row)));
            if (!reader) {
                names.append(u"(none)"_s);
                continue;
            }
            const auto labels = reader->relations(QAccessible::Label);
            // Exactly one label is expected. With none or several, "(labels)" takes the caption's
            // place and the comparison fails with a readable text. For the year the parts are
            // "Year:" and "1981", heard as "Year: 1981".
            const QString caption = labels.size() == 1 ? labels.front().first->text(QAccessible::Name) : u"(labels)"_s;
            const QString name = reader->text(QAccessible::Name);
            names.append(caption + u' ' + name);
        }
        return names;
    };
    select(u"\"Galaga\""_s);
    EXPECT_EQ(heard(),
              (QStringList{u"Year: 1981"_s, u"Manufacturer: Namco"_s, u"Clone of: none"_s, u"Driver: good"_s,
                           u"ROM check: Good"_s, u"Played: Never"_s, u"Last played: none"_s,
                           u"Speed: not measured yet"_s, u"Options: as for all games"_s,
                           u"DOSBox: as for all games (cycles max)"_s}));
    select(u"\"Space Invaders\""_s);
    EXPECT_EQ(heard()[GameDetailsPanel::Year], u"Year: none"_s) << "nothing shown";
    EXPECT_EQ(heard()[GameDetailsPanel::RomCheck], u"ROM check: Missing"_s);
    // A value too long for its place is heard whole, as its tooltip gives it.
    const QString longName = u"Namco, licensed to Midway Manufacturing Company of Chicago, Illinois"_s;
    // The label's own text is cut to fit, so the accessible name must come from the whole value
    // and not from that text.
    control<GameDetailsPanel>(w, "gameDetails")->setValue(GameDetailsPanel::Manufacturer, longName);
    EXPECT_NE(control<GameDetailsPanel>(w, "gameDetails")->valueLabel(GameDetailsPanel::Manufacturer)->text(), longName)
        << "shown elided";
    EXPECT_EQ(heard()[GameDetailsPanel::Manufacturer], u"Manufacturer: "_s + longName);
}

// Parts of a unit are dropped, never rounded up: 119 s is 1 min, and 3599 s is 59 min. From an
// hour on the minutes have two digits, so 3720 s is "1 h 02 min", and hours do not turn into days:
// 360300 s is "100 h 05 min". With no plays the time is not shown at all.
TEST(PlayedText, SaysSecondsUnderAMinuteAndMinutesOrHoursBeyond)
{
    struct Case {
        qint64 times, seconds;
        QString text;
    };
    const Case cases[] = {
        {0, 0, u"Never"_s},
        {1, 0, u"once, 0 s"_s},
        {1, 8, u"once, 8 s"_s}, // an eight-second game
        {2, 59, u"2 times, 59 s"_s},
        {1, 60, u"once, 1 min"_s},
        {1, 119, u"once, 1 min"_s},
        {3, 59 * 60 + 59, u"3 times, 59 min"_s},
        {3, 62 * 60, u"3 times, 1 h 02 min"_s},
        {40, 100 * 3600 + 5 * 60, u"40 times, 100 h 05 min"_s},
    };
    for (const Case &c : cases) {
        PlayerRecord record;
        record.timesPlayed = c.times;
        record.totalSeconds = c.seconds;
        EXPECT_EQ(playedText(record), c.text) << c.seconds;
    }
}

TEST_F(Player, TheOrderChoiceSortsAndIsRememberedAcrossStarts)
{
    {
        // The stores are opened in a scope of their own, so they are closed before the restart
        // reads what they wrote.
        Stores db(h.program.host(u"data"_s));
        const QDateTime march(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
        // Donkey Kong gets three plays, on 1 to 3 March, and Space Invaders one, on 11 March. The
        // first leads by count and the second by date, so the two orders cannot be taken for each
        // other. Galaga comes third in both as the first by title among the games never played.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(db.player.recordPlay(emulator(), u"dkong"_s, march.addDays(i), 100));
        ASSERT_TRUE(db.player.recordPlay(emulator(), u"invaders"_s, march.addDays(10), 100));
    }
    restart();
    // Records are kept by emulator path and set. If the session used another path than emulator(),
    // the plays written above would not be found.
    ASSERT_EQ(w->session().emulatorHostPath(), emulator());
    QComboBox *order = control<GameDetailsPanel>(w, "gameDetails")->order();
    EXPECT_EQ(order->currentText(), u"Title"_s);
    const QStringList byTitle = shown();
    EXPECT_EQ(byTitle.first(), u"\"Donkey Kong\""_s);

    struct Case {
        QString choice;
        QStringList first;
    };
    const Case cases[] = {
        {u"Most played"_s, {u"\"Donkey Kong\""_s, u"\"Space Invaders\""_s, u"\"Galaga\""_s}},
        {u"Last played"_s, {u"\"Space Invaders\""_s, u"\"Donkey Kong\""_s, u"\"Galaga\""_s}},
    };
    // Each key press moves one entry on from the case before, so the cases must stand in the order
    // of the box's entries after "Title".
    for (const Case &c : cases) {
        // The user's choice: the list is open, the down key moves to the next entry.
        QTest::keyClick(order, Qt::Key_Down);
        ASSERT_EQ(order->currentText(), c.choice);
        EXPECT_EQ(shown().first(3), c.first) << c.choice.toStdString();
    }
    EXPECT_TRUE(h.program.exists(u"data/Kivrel-window.ini"_s)); // beside the database
    restart();
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->order()->currentText(), u"Last played"_s);
    EXPECT_EQ(shown().first(3), cases[1].first);
    // Neither of the program's own files took it.
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "noscanlines\r\n");
    EXPECT_FALSE(h.program.read(u"QXCONFIG.CFG"_s).contains("order"));

    // Home goes back to the first entry, "Title". The restart shows that returning to the first
    // order is remembered just as leaving it was.
    QTest::keyClick(control<GameDetailsPanel>(w, "gameDetails")->order(), Qt::Key_Home);
    restart();
    EXPECT_EQ(shown(), byTitle);
}

TEST_F(Player, ExportWritesTheFavouritesAndHistoryAsCsv)
{
    {
        Stores db(h.program.host(u"data"_s));
        // Two plays of one set become one row: 2 times, 90 + 30 = 120 seconds, and the later of
        // the two dates.
        ASSERT_TRUE(db.player.recordPlay(emulator(), u"mspacman"_s,
                                         QDateTime(QDate(2026, 3, 1), QTime(20, 0, 5), Qt::UTC), 90));
        ASSERT_TRUE(
            db.player.recordPlay(emulator(), u"mspacman"_s, QDateTime(QDate(2026, 3, 2), QTime(7, 1), Qt::UTC), 30));
        ASSERT_TRUE(db.player.markFavourite(emulator(), u"galaga"_s, true));
        ASSERT_TRUE(db.player.markFavourite(emulator(), u"mspacman"_s, true));
        ASSERT_TRUE(db.player.markFavourite(emulator(), u"gone"_s, true)); // a set the listing no longer has
    }
    // Two options of galaga's own in MAME.CFG; a key no option has is not counted.
    h.emu.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\n[Galaga]\r\nvsync = yes\r\nflipx = yes\r\nframeskip = 2\r\n");
    restart();
    auto *entry = w->findChild<QAction *>(u"menuExport"_s);
    ASSERT_EQ(entry, control<QAction>(w, "menuExport"));
    EXPECT_EQ(shownCaption(entry->text()), u"Export My Games…"_s);

    // The dialog's answer is a DOS path, while the file is read back through the harness by its
    // name in the program's folder.
    h.fileDialog.saveChoices = {h.program.dos(u"my games.csv"_s)};
    entry->trigger();
    EXPECT_EQ(h.fileDialog.titles.last(), u"Export My Games"_s);
    // Rows are sorted by set, and only sets with a mark or a play have one, so pacman, dkong and
    // invaders are missing. The listing's outer quotes are taken off; the comma and the inner
    // quotes of Ms. Pac-Man make its field a quoted one with the inner quotes doubled. The set no
    // longer listed keeps its row with an empty title.
    EXPECT_EQ(h.program.read(u"my games.csv"_s),
              "set,title,favourite,times played,total seconds,last played,own options,speed\r\n"
              "galaga,Galaga,yes,0,0,,2,\r\n"
              "gone,,yes,0,0,,0,\r\n"
              "mspacman,\"Ms. Pac-Man, the \"\"Plus\"\" edition\",yes,2,120,2026-03-02T07:01:00Z,0,\r\n");
    // It says where it wrote.
    EXPECT_EQ(h.messageBox.texts(),
              QStringList{u"Kivrel wrote your games to %1."_s.arg(h.program.dos(u"my games.csv"_s))});
    h.messageBox.shown.clear();

    // Cancelled: nothing is written.
    QFile::remove(h.program.host(u"my games.csv"_s));
    // An empty choice is how the dialog reports that the user cancelled.
    h.fileDialog.saveChoices = {QString()};
    entry->trigger();
    EXPECT_FALSE(h.program.exists(u"my games.csv"_s));

    // A folder in the file's place: said in a message, and the program goes on.
    h.program.mkdir(u"taken.csv"_s);
    h.fileDialog.saveChoices = {h.program.dos(u"taken.csv"_s)};
    entry->trigger();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"taken.csv"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_FALSE(w->fileSlot().isOpen());
}

// A title a spreadsheet would take for a formula is written so that it reads as text: a leading
// apostrophe before it; a title that merely holds such a character stays as it is.
TEST_F(Player, ExportedTitlesNeverBecomeFormulas)
{
    // One title for each leading character that matters, @, =, + and -, and one that holds = and @
    // only further in.
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\n"
                                  "calc     \"@SUM(1+1)*cmd|' /C calc'!A0\"\r\n"
                                  "equals   \"=HYPERLINK(\"http://x\",\"y\")\"\r\n"
                                  "plus     \"+1+1\"\r\n"
                                  "minus    \"-2+3\"\r\n"
                                  "plain    \"Pac-Man = Fun @ Home\"\r\n");
    {
        Stores db(h.program.host(u"data"_s));
        // The mark is what brings these sets into the export, as none of them has been played.
        for (const char *set : {"calc", "equals", "plus", "minus", "plain"})
            ASSERT_TRUE(db.player.markFavourite(emulator(), QString::fromLatin1(set), true));
    }
    restart();
    h.fileDialog.saveChoices = {h.program.dos(u"mine.csv"_s)};
    control<QAction>(w, "menuExport")->trigger();
    // The apostrophe goes in before the CSV quoting: in the row of equals it stands inside the
    // quotes, as the first character of the field's text. The other titles have no comma or quote
    // and stay unquoted.
    EXPECT_EQ(h.program.read(u"mine.csv"_s),
              "set,title,favourite,times played,total seconds,last played,own options,speed\r\n"
              "calc,'@SUM(1+1)*cmd|' /C calc'!A0,yes,0,0,,0,\r\n"
              "equals,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",yes,0,0,,0,\r\n"
              "minus,'-2+3,yes,0,0,,0,\r\n"
              "plain,Pac-Man = Fun @ Home,yes,0,0,,0,\r\n"
              "plus,'+1+1,yes,0,0,,0,\r\n");
}

// The four stages build on each other: marks made in one are looked for in the next, so their
// order matters. Each lets go of the window before touching the files, then calls h.start()
// itself, because restart() would clear the very messages to be counted.
TEST_F(Player, ADatabaseGoneDamagedOrReadOnlyBetweenStartsIsSaidOnceAndTheProfileStays)
{
    select(u"\"Galaga\""_s);
    box()->click();
    // This file can be lost without losing the marks, which are kept in player.sqlite beside it;
    // the third stage damages that one.
    const QString file = h.program.host(u"data/kivrel.sqlite"_s);
    const auto profileApplied = [this] {
        return w->findChild<QCheckBox *>(u"chkNoScan"_s)->isChecked() &&
               h.program.read(u"Kivrel.cfg"_s) == "noscanlines\r\n";
    };

    // Gone: a new one begun without a word; the marks are not in it and stay.
    h.window.reset();
    // The window is gone by now, so it no longer holds the file open; some systems refuse to
    // remove a file in use.
    ASSERT_TRUE(QFile::remove(file));
    w = &h.start();
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(profileApplied());
    EXPECT_TRUE(favourite(u"galaga"_s));
    EXPECT_EQ(shown().size(), 5);

    // Damaged: said once at the start, the marks stay, and marking works on.
    h.window.reset();
    // An SQLite file begins with a fixed header, and a block of x's has none, so it cannot be
    // opened as a database.
    h.program.write(u"data/kivrel.sqlite"_s, QByteArray(4096, 'x'));
    w = &h.start();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"damaged"_s));
    EXPECT_TRUE(profileApplied());
    EXPECT_EQ(shown().size(), 5);
    EXPECT_TRUE(favourite(u"galaga"_s));
    select(u"\"Pac-Man\""_s);
    box()->click();
    h.settle();
    // Still the one message from the start: marking a game afterwards has not repeated it.
    EXPECT_EQ(h.messageBox.shown.size(), 1u);
    restart();
    EXPECT_TRUE(favourite(u"galaga"_s));
    EXPECT_TRUE(favourite(u"pacman"_s));

    // The player's own file damaged: moved aside, begun again with what can be read, said once.
    h.window.reset();
    h.program.write(u"data/player.sqlite"_s, QByteArray(4096, 'x'));
    w = &h.start();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"favourites and plays"_s))
        << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"moved aside"_s)) << h.messageBox.shown[0].text.toStdString();
    // Nothing could be read from a file of x's, so here the marks are really lost, unlike in the
    // two stages before.
    EXPECT_FALSE(favourite(u"galaga"_s));
    select(u"\"Galaga\""_s);
    box()->click();
    // The mark has to come back from disk, which shows that the newly begun file is in use and is
    // written to.
    restart();
    EXPECT_TRUE(favourite(u"galaga"_s));

    // Read-only: said once; marks and plays hold for the session without another word.
    h.window.reset();
    h.messageBox.shown.clear();
    // The folder is made read-only before the start, so that the program meets it while opening
    // its stores, and the object must live until the last check.
    ReadOnlyFolder readOnly(h.program.host(u"data"_s));
    // An account that may write anywhere can make this impossible. The three stages above have
    // already run by then, so only this last one is left out.
    if (!readOnly.active())
        GTEST_SKIP() << "this system cannot make a folder read-only";
    w = &h.start();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"cannot be written"_s))
        << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(profileApplied());
    select(u"\"Pac-Man\""_s);
    // Pac-Man's earlier mark went with the damaged file, so this click sets the mark and does not
    // clear it.
    box()->click();
    EXPECT_TRUE(favourite(u"pacman"_s));
    h.programStart.end = EmulatorEnd{0, {}, false};
    w->menuRun_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), u"once, 0 s"_s);
    h.settle();
    // Neither the mark nor the play, both of which could not be written, adds a message to the one
    // from the start.
    EXPECT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
}
