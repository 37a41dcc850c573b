#include "catalogue/gamemodel.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// A catalogue as read, in file order: two lines share the title "Twin", one differs only in case.
GameListing catalogue()
{
    GameListing games;
    games.append(u"\"Pac-Man\""_s, u"pacman");
    games.append(u"Twin"_s, u"twin1");
    games.append(u"\"Galaga\""_s, u"galaga");
    games.append(u"TWIN"_s, u"twinup");
    games.append(u"Twin"_s, u"twin2");
    games.append(u"\"Ms. Pac-Man\""_s, u"mspacman");
    games.sortByTitle();
    return games;
}

// Whether each game of catalogue() is present, in the list's order.
std::vector<bool> presence(const GameListing &games, const QStringList &presentSets)
{
    std::vector<bool> present;
    for (qsizetype i = 0; i < games.size(); ++i)
        present.push_back(presentSets.contains(games.romSet(i)));
    return present;
}

} // namespace

TEST(GameModel, ListsEveryGameInTheListsOrderWithItsSet)
{
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    EXPECT_EQ(model.shownTitles(),
              (QStringList{u"\"Galaga\""_s, u"\"Ms. Pac-Man\""_s, u"\"Pac-Man\""_s, u"TWIN"_s, u"Twin"_s, u"Twin"_s}));
    EXPECT_EQ(model.listedCount(), 6);
    EXPECT_EQ(model.index(2).data(GameModel::RomSetRole).toString(), u"pacman"_s);
    EXPECT_EQ(model.index(2).data(Qt::DisplayRole).toString(), u"\"Pac-Man\""_s);
    EXPECT_FALSE(model.index(6).data().isValid());
}

TEST(GameModel, SelectingATitleGivesTheSetOfItsLastLine)
{
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    int selections = 0;
    QObject::connect(&model, &GameModel::gameSelected, &model, [&selections] { ++selections; });
    EXPECT_FALSE(model.selected().has_value());
    struct Case {
        int row;
        QString title, romSet;
    };
    const Case cases[] = {
        {2, u"\"Pac-Man\""_s, u"pacman"_s},
        {4, u"Twin"_s, u"twin2"_s}, // either entry of "Twin": the later line's set
        {5, u"Twin"_s, u"twin2"_s},
        {3, u"TWIN"_s, u"twinup"_s}, // equal but for case is another title
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(model.selectRow(c.row));
        ASSERT_TRUE(model.selected().has_value());
        EXPECT_EQ(model.selected()->title, c.title);
        EXPECT_EQ(model.selected()->romSet, c.romSet);
        EXPECT_EQ(model.selectedRow(), c.row);
    }
    EXPECT_EQ(selections, 4);
    // A row that is not shown selects nothing and keeps the selection.
    EXPECT_FALSE(model.selectRow(6));
    EXPECT_FALSE(model.selectRow(-1));
    EXPECT_EQ(model.selected()->romSet, u"twinup"_s);
    EXPECT_EQ(model.selectedRow(), 3);
    // A new listing keeps the last selection until the next one, but no longer at a row.
    model.setListing(GameListing(), GameModel::Shown::All);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.selected()->romSet, u"twinup"_s);
    EXPECT_EQ(model.selectedRow(), -1);
}

TEST(GameModel, AvailableAndFindNarrowTogether)
{
    GameListing games = catalogue();
    std::vector<bool> present = presence(games, {u"pacman"_s, u"twin1"_s, u"galaga"_s});
    GameModel model;
    model.setListing(std::move(games), GameModel::Shown::Available, std::move(present));
    EXPECT_EQ(model.shownTitles(), (QStringList{u"\"Galaga\""_s, u"\"Pac-Man\""_s, u"Twin"_s}));
    EXPECT_EQ(model.listedCount(), 3);
    // Selecting the available "Twin" gives the catalogue's last line of that title, as ever.
    ASSERT_TRUE(model.selectRow(2));
    EXPECT_EQ(model.selected()->romSet, u"twin2"_s);

    EXPECT_TRUE(model.setFindText(u"pac"_s));
    EXPECT_TRUE(model.isFinding());
    EXPECT_EQ(model.shownTitles(), QStringList{u"\"Pac-Man\""_s}); // Ms. Pac-Man is not present
    EXPECT_EQ(model.shownCount(), 1);
    EXPECT_EQ(model.listedCount(), 3);
    EXPECT_FALSE(model.setFindText(u"\"PAC"_s)); // finds the same: no reset
    // The find text outlives a new listing.
    model.setListing(catalogue(), GameModel::Shown::All);
    EXPECT_EQ(model.shownTitles(), (QStringList{u"\"Ms. Pac-Man\""_s, u"\"Pac-Man\""_s}));
    EXPECT_TRUE(model.setFindText(u""_s));
    EXPECT_FALSE(model.isFinding());
    EXPECT_EQ(model.shownCount(), 6);
}

TEST(GameModel, TypedTextFindsTheNextTitleGoingRound)
{
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    EXPECT_EQ(model.findTyped(u"t"_s, 0), 3);
    EXPECT_EQ(model.findTyped(u"t"_s, 4), 4);
    EXPECT_EQ(model.findTyped(u"pac"_s, 4), 2); // round to the top; the quote mark is passed over
    EXPECT_EQ(model.findTyped(u"\"ms"_s, 0), 1);
    EXPECT_EQ(model.findTyped(u"zzz"_s, 0), -1);
    model.setListing(GameListing(), GameModel::Shown::All);
    EXPECT_EQ(model.findTyped(u"t"_s, 0), -1);
}

TEST(GameModel, OrdersSortAsNamedOverAHistory)
{
    // Galaga played most, Pac-Man last; Ms. Pac-Man never played but a favourite; the Twins never.
    const QDateTime early(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
    const QDateTime late(QDate(2026, 3, 9), QTime(8, 30), Qt::UTC);
    QHash<QString, PlayerRecord> records;
    records.insert(u"galaga"_s, {false, 5, 600, early});
    records.insert(u"pacman"_s, {false, 2, 60, late});
    records.insert(u"twin1"_s, {false, 2, 30, early.addSecs(-60)});
    records.insert(u"mspacman"_s, {true, 0, 0, {}});
    struct Case {
        GameModel::Order order;
        QString find;
        QStringList titles;
    };
    const Case cases[] = {
        {GameModel::Order::Title,
         {},
         {u"\"Galaga\""_s, u"\"Ms. Pac-Man\""_s, u"\"Pac-Man\""_s, u"TWIN"_s, u"Twin"_s, u"Twin"_s}},
        // Equal counts keep the list's order; the never played follow in the list's order.
        {GameModel::Order::MostPlayed,
         {},
         {u"\"Galaga\""_s, u"\"Pac-Man\""_s, u"Twin"_s, u"\"Ms. Pac-Man\""_s, u"TWIN"_s, u"Twin"_s}},
        {GameModel::Order::LastPlayed,
         {},
         {u"\"Pac-Man\""_s, u"\"Galaga\""_s, u"Twin"_s, u"\"Ms. Pac-Man\""_s, u"TWIN"_s, u"Twin"_s}},
        {GameModel::Order::LastPlayed, u"pac"_s, {u"\"Pac-Man\""_s, u"\"Ms. Pac-Man\""_s}},
    };
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    model.setPlayerRecords(records);
    for (const Case &c : cases) {
        model.setFindText(c.find);
        model.setOrder(c.order);
        EXPECT_EQ(model.shownTitles(), c.titles) << int(c.order) << ' ' << c.find.toStdString();
    }

    // A new play reorders at once; Favourites shows only the marked, in the order chosen.
    model.setFindText({});
    model.setOrder(GameModel::Order::MostPlayed);
    model.setPlayerRecord(u"pacman"_s, {true, 6, 70, late.addDays(1)});
    EXPECT_EQ(model.shownTitles().first(2), (QStringList{u"\"Pac-Man\""_s, u"\"Galaga\""_s}));
    model.setListing(catalogue(), GameModel::Shown::Favourites);
    EXPECT_EQ(model.shownTitles(), (QStringList{u"\"Pac-Man\""_s, u"\"Ms. Pac-Man\""_s}));
    EXPECT_EQ(model.listedCount(), 2);
    EXPECT_TRUE(model.index(0).data(GameModel::FavouriteRole).toBool());
    EXPECT_EQ(model.index(0).data(GameModel::TimesPlayedRole).toLongLong(), 6);
}

// "Slowest first" and "Runs slowly" look at the last speed measured: below nine tenths of full
// speed is slow; a game never measured is neither slow nor ordered before a measured one.
TEST(GameModel, SlowestFirstAndRunsSlowlyFollowTheLastSpeedMeasured)
{
    const QDateTime when(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
    const auto measured = [&when](double share) {
        PlayerRecord record{false, 1, 60, when};
        record.speed = PlaySpeed{share, u"/mame/MAME.EXE"_s, {}, when};
        return record;
    };
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    model.setPlayerRecords({{u"galaga"_s, measured(0.95)},
                            {u"pacman"_s, measured(0.5)},
                            {u"twin1"_s, measured(0.899)},
                            {u"mspacman"_s, PlayerRecord{false, 3, 60, when}}});
    model.setOrder(GameModel::Order::Slowest);
    EXPECT_EQ(model.shownTitles(),
              (QStringList{u"\"Pac-Man\""_s, u"Twin"_s, u"\"Galaga\""_s, u"\"Ms. Pac-Man\""_s, u"TWIN"_s, u"Twin"_s}));
    GameFilters slow;
    slow.runsSlowly = true;
    model.setFilters(slow);
    EXPECT_EQ(model.shownTitles(), (QStringList{u"\"Pac-Man\""_s, u"Twin"_s}));
    EXPECT_EQ(model.listedCount(), 2);
    // A play at full speed takes a game off the list at once.
    model.setPlayerRecord(u"pacman"_s, measured(1.0));
    EXPECT_EQ(model.shownTitles(), QStringList{u"Twin"_s});
}

TEST(GameModel, ThePlayersRecordsLaidOverTheSameRowsChangeWhatTheyShowNotTheList)
{
    GameModel model;
    model.setListing(catalogue(), GameModel::Shown::All);
    int resets = 0, changes = 0;
    QObject::connect(&model, &GameModel::modelReset, &model, [&resets] { ++resets; });
    QObject::connect(&model, &GameModel::dataChanged, &model, [&changes] { ++changes; });
    PlayerRecord favourite;
    favourite.favourite = true;
    // Showing all games: a favourite marked by the records changes its row's mark only.
    model.setPlayerRecords({{u"galaga"_s, favourite}});
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model.index(0).data(GameModel::FavouriteRole).toBool());
    // Showing favourites: records that change which games are listed give a new list.
    model.setShown(GameModel::Shown::Favourites);
    ASSERT_EQ(model.shownTitles(), QStringList{u"\"Galaga\""_s});
    resets = 0;
    model.setPlayerRecords({{u"galaga"_s, favourite}, {u"pacman"_s, favourite}});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.shownTitles(), (QStringList{u"\"Galaga\""_s, u"\"Pac-Man\""_s}));
    EXPECT_EQ(model.listedCount(), 2);
}
