// The filters of the game list: each alone, together, with the "Show …" choice and the find text,
// and what they offer to choose among.

#include "catalogue/gamemodel.h"
#include "catalogue/supportfiles.h"
#include "platform/workerpool.h"
#include "support/qtprint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

struct Game {
    const char *set;
    const char *title;
    int players;
    const char *control;
    const char *orientation;
    const char *year;
    const char *manufacturer;
    const char *status;
};

// Six games with information, and one ("mystery") the information does not name.
const Game kGames[] = {
    {"pacman", "Pac-Man", 2, "joy4way", "vertical", "1980", "Namco", "good"},
    {"galaga", "Galaga", 2, "joy2way", "vertical", "1981", "Namco", "imperfect"},
    {"dkong", "Donkey Kong", 2, "joy4way", "vertical", "1981", "Nintendo", "good"},
    {"centiped", "Centipede", 2, "trackball", "vertical", "198?", "Atari", "good"},
    {"sf2", "Street Fighter II", 2, "joy8way", "horizontal", "1991", "Capcom", "good"},
    {"gauntlet", "Gauntlet", 4, "joy8way", "horizontal", "1985", "Atari", "preliminary"},
};

GameListing listing()
{
    GameListing games;
    for (const Game &g : kGames)
        games.append(QString::fromLatin1(g.title), QString::fromLatin1(g.set));
    games.append(u"Mystery"_s, u"mystery");
    games.sortByTitle();
    return games;
}

QHash<QString, GameInfo> information()
{
    QHash<QString, GameInfo> info;
    for (const Game &g : kGames) {
        GameInfo game;
        game.name = QString::fromLatin1(g.set);
        game.players = g.players;
        game.control = QString::fromLatin1(g.control);
        game.orientation = QString::fromLatin1(g.orientation);
        game.year = QString::fromLatin1(g.year);
        game.manufacturer = QString::fromLatin1(g.manufacturer);
        game.driverStatus = QString::fromLatin1(g.status);
        info.insert(game.name, game);
    }
    return info;
}

std::shared_ptr<const CategoryFile> categories()
{
    return std::make_shared<const CategoryFile>(CategoryFile::parse("[Category]\r\n"
                                                                    "pacman=Maze / Collect\r\n"
                                                                    "dkong=Platform / Climb\r\n"
                                                                    "galaga=Shooter / Flying Vertical\r\n"
                                                                    "centiped=Shooter / Field\r\n"
                                                                    "sf2=Fighter / Versus * Mature *\r\n"
                                                                    "mystery=Maze / Collect * Mature *\r\n"));
}

QStringList shownSets(const GameModel &model)
{
    QStringList sets;
    for (int row = 0; row < model.rowCount(); ++row)
        sets << model.index(row).data(GameModel::RomSetRole).toString();
    sets.sort();
    return sets;
}

// A full collection's size: enough games that what the filters look at is gathered on a worker.
// Game i plays 1 + i % 4, is vertical when i % 3 == 0 and comes from one of 50 makers; set names
// begin with the prefix, so that two catalogues of the same size differ.
constexpr int kCollection = 6000;

GameListing collection(const QString &prefix)
{
    GameListing games;
    for (int i = 0; i < kCollection; ++i)
        games.append(u"Game %1"_s.arg(QString::number(i), 4, u'0'), QString(prefix + QString::number(i)));
    games.sortByTitle();
    return games;
}

QHash<QString, GameInfo> collectionInformation(const QString &prefix, int playersOf4)
{
    QHash<QString, GameInfo> info;
    for (int i = 0; i < kCollection; ++i) {
        GameInfo game;
        game.name = QString(prefix + QString::number(i));
        game.players = playersOf4 > 0 ? playersOf4 : 1 + i % 4;
        game.orientation = i % 3 == 0 ? u"vertical"_s : u"horizontal"_s;
        game.manufacturer = u"Maker %1"_s.arg(i % 50);
        game.year = u"1985"_s;
        info.insert(game.name, game);
    }
    return info;
}

// Runs the events until the model has taken in what a worker gathered, or a while has passed.
void waitForGathered(const GameModel &model)
{
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&model, &GameModel::factsGathered, &loop, &QEventLoop::quit);
    bound.start(10'000);
    if (model.isGatheringFacts())
        loop.exec();
}

} // namespace

TEST(GameFilters, EachFilterAloneAndTogether)
{
    GameModel model;
    model.setListing(listing(), GameModel::Shown::All);
    model.setInformation(information());
    model.setCategories(categories());
    using Screen = GameFilters::Screen;
    const auto with = [](auto change) {
        GameFilters f;
        change(f);
        return f;
    };
    struct Case {
        const char *what;
        GameFilters filters;
        QStringList sets;
    };
    const QStringList all{u"centiped"_s, u"dkong"_s, u"galaga"_s, u"gauntlet"_s, u"mystery"_s, u"pacman"_s, u"sf2"_s};
    const Case cases[] = {
        {"all Any", GameFilters(), all},
        {"4 players", with([](GameFilters &f) { f.players = 4; }), {u"gauntlet"_s}},
        {"3 players: none has", with([](GameFilters &f) { f.players = 3; }), {}},
        {"joy4way", with([](GameFilters &f) { f.control = u"joy4way"_s; }), {u"dkong"_s, u"pacman"_s}},
        {"a control none has", with([](GameFilters &f) { f.control = u"pedal"_s; }), {}},
        {"vertical",
         with([](GameFilters &f) { f.screen = Screen::Vertical; }),
         {u"centiped"_s, u"dkong"_s, u"galaga"_s, u"pacman"_s}},
        {"horizontal", with([](GameFilters &f) { f.screen = Screen::Horizontal; }), {u"gauntlet"_s, u"sf2"_s}},
        {"1981 only", with([](GameFilters &f) { f.yearFrom = f.yearTo = 1981; }), {u"dkong"_s, u"galaga"_s}},
        {"the 1980s (198? inside)",
         with([](GameFilters &f) {
             f.yearFrom = 1980;
             f.yearTo = 1989;
         }),
         {u"centiped"_s, u"dkong"_s, u"galaga"_s, u"gauntlet"_s, u"pacman"_s}},
        {"from 1985 (198? reaches below)", with([](GameFilters &f) { f.yearFrom = 1985; }), {u"gauntlet"_s, u"sf2"_s}},
        {"Atari", with([](GameFilters &f) { f.manufacturer = u"Atari"_s; }), {u"centiped"_s, u"gauntlet"_s}},
        {"imperfect", with([](GameFilters &f) { f.status = u"imperfect"_s; }), {u"galaga"_s}},
        {"a category", with([](GameFilters &f) { f.category = u"Maze / Collect"_s; }), {u"mystery"_s, u"pacman"_s}},
        {"a genre", with([](GameFilters &f) { f.category = u"Shooter"_s; }), {u"centiped"_s, u"galaga"_s}},
        {"no genre by a prefix of a word", with([](GameFilters &f) { f.category = u"Shoot"_s; }), {}},
        {"mature hidden",
         with([](GameFilters &f) { f.hideMature = true; }),
         {u"centiped"_s, u"dkong"_s, u"galaga"_s, u"gauntlet"_s, u"pacman"_s}},
        {"a category without the mature",
         with([](GameFilters &f) {
             f.category = u"Maze / Collect"_s;
             f.hideMature = true;
         }),
         {u"pacman"_s}},
        {"2 players, vertical, Namco, good",
         with([](GameFilters &f) {
             f.players = 2;
             f.screen = Screen::Vertical;
             f.manufacturer = u"Namco"_s;
             f.status = u"good"_s;
         }),
         {u"pacman"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model.setFilters(c.filters);
        EXPECT_EQ(shownSets(model), c.sets);
        EXPECT_EQ(model.listedCount(), c.sets.size()); // the count says what is listed
    }

    // What the filters offer: from the information and catver.ini, sorted.
    const FilterChoices &choices = model.filterChoices();
    EXPECT_EQ(choices.players, (QList<int>{2, 4}));
    EXPECT_EQ(choices.controls, (QStringList{u"joy2way"_s, u"joy4way"_s, u"joy8way"_s, u"trackball"_s}));
    EXPECT_EQ(choices.manufacturers, (QStringList{u"Atari"_s, u"Capcom"_s, u"Namco"_s, u"Nintendo"_s}));
    EXPECT_EQ(choices.statuses, (QStringList{u"good"_s, u"imperfect"_s, u"preliminary"_s}));
    EXPECT_EQ(choices.firstYear, 1980);
    EXPECT_EQ(choices.lastYear, 1991);
    EXPECT_EQ(choices.categories.size(), 5);
}

TEST(GameFilters, CombineWithTheChoiceAndTheFindTextAndFollowNewInformation)
{
    GameModel model;
    // Before the information is known a set filter lists nothing; "Any" lists everything.
    GameFilters vertical;
    vertical.screen = GameFilters::Screen::Vertical;
    model.setFilters(vertical);
    model.setListing(listing(), GameModel::Shown::All);
    EXPECT_EQ(model.rowCount(), 0);
    model.setInformation(information());
    EXPECT_EQ(shownSets(model), (QStringList{u"centiped"_s, u"dkong"_s, u"galaga"_s, u"pacman"_s}));

    // With the find text: both narrow, the count is the filters' (before the find text).
    model.setFindText(u"E"); // Centipede, Donkey Kong, Street Fighter II; the last is horizontal
    EXPECT_EQ(shownSets(model), (QStringList{u"centiped"_s, u"dkong"_s}));
    EXPECT_EQ(model.listedCount(), 4);
    model.setFindText(u"kong");
    EXPECT_EQ(shownSets(model), QStringList{u"dkong"_s});
    model.setFindText(u"");

    // With "Show Available ROMs": only what is present and let through.
    std::vector<bool> present;
    for (qsizetype i = 0; i < model.listing().size(); ++i)
        present.push_back(model.listing().romSet(i) == u"pacman"_s || model.listing().romSet(i) == u"sf2"_s);
    model.setShown(GameModel::Shown::Available, present);
    EXPECT_EQ(shownSets(model), QStringList{u"pacman"_s});
    EXPECT_EQ(model.listedCount(), 1);

    // Filters back to "Any": the choice alone.
    model.setFilters(GameFilters());
    EXPECT_EQ(shownSets(model), (QStringList{u"pacman"_s, u"sf2"_s}));

    // A category filter without catver.ini lists nothing, and with it what it names.
    model.setShown(GameModel::Shown::All);
    GameFilters maze;
    maze.category = u"Maze"_s;
    model.setFilters(maze);
    EXPECT_EQ(model.rowCount(), 0);
    model.setCategories(categories());
    EXPECT_EQ(shownSets(model), (QStringList{u"mystery"_s, u"pacman"_s}));
    model.setCategories(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.filterChoices().categories.isEmpty());
}

TEST(GameFilters, AFullCollectionsFactsAreGatheredOnAWorkerAndOnlyTheLastAskedAreTakenIn)
{
    int argc = 1;
    char name[] = "catalogue_tests";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    GameModel model;
    int gatherings = 0;
    QObject::connect(&model, &GameModel::factsGathered, [&gatherings] { ++gatherings; });
    GameFilters vertical;
    vertical.screen = GameFilters::Screen::Vertical;
    model.setFilters(vertical);
    // A catalogue without information: nothing to gather, taken in at once.
    model.setListing(collection(u"a"_s), GameModel::Shown::All);
    EXPECT_FALSE(model.isGatheringFacts());
    EXPECT_EQ(gatherings, 1);
    EXPECT_EQ(model.rowCount(), 0);

    // The information comes: gathered on a worker, the list as it was until then.
    model.setInformation(collectionInformation(u"a"_s, 0));
    EXPECT_TRUE(model.isGatheringFacts());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.filterChoices().players.isEmpty());
    waitForGathered(model);
    ASSERT_FALSE(model.isGatheringFacts()) << "the facts never came";
    EXPECT_EQ(gatherings, 2);
    EXPECT_EQ(model.rowCount(), kCollection / 3);
    EXPECT_EQ(model.listedCount(), kCollection / 3);
    EXPECT_EQ(model.filterChoices().players, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(model.filterChoices().manufacturers.size(), 50);

    // Information twice in a row: only the second's facts are taken in, once, however late the
    // first's come.
    model.setInformation(collectionInformation(u"a"_s, 3));
    model.setInformation(collectionInformation(u"a"_s, 4));
    waitForGathered(model);
    EXPECT_TRUE(workerPool().waitForDone(10'000));
    QCoreApplication::processEvents();
    EXPECT_EQ(gatherings, 3);
    EXPECT_EQ(model.filterChoices().players, QList<int>{4});

    // Another catalogue while a filter is set: nothing is listed rather than what the last
    // catalogue's facts would say of it, until its own facts come.
    model.setListing(collection(u"b"_s), GameModel::Shown::All);
    EXPECT_TRUE(model.isGatheringFacts());
    EXPECT_EQ(model.rowCount(), 0);
    waitForGathered(model);
    EXPECT_EQ(model.rowCount(), 0); // the information names none of its sets
    model.setInformation(collectionInformation(u"b"_s, 0));
    waitForGathered(model);
    EXPECT_EQ(model.rowCount(), kCollection / 3);

    // Waiting takes them in at once, and what the worker's hand-back brings later is let be.
    GameFilters fourPlayers;
    fourPlayers.players = 4;
    model.setFilters(fourPlayers);
    model.setInformation(collectionInformation(u"b"_s, 2));
    EXPECT_EQ(model.rowCount(), kCollection / 4); // until the new facts: what the last ones said
    model.waitForFacts();
    EXPECT_FALSE(model.isGatheringFacts());
    EXPECT_EQ(model.rowCount(), 0);
    const int taken = gatherings;
    QCoreApplication::processEvents();
    EXPECT_EQ(gatherings, taken);
    EXPECT_EQ(model.filterChoices().players, QList<int>{2});
}
