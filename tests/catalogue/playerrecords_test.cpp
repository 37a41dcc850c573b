// The player's records as one object of the core: a favourite marked and read back at the next
// start, plays counted and the list's order they give, a pin kept and let go when its build goes,
// and the rows of "Export My Games…". The player's store runs on its own thread, which answers
// through an event loop: an application object of the core, no window.

#include "catalogue/catalogue.h"
#include "catalogue/databasethread.h"
#include "catalogue/playerrecords.h"
#include "catalogue/windowsettings.h"
#include "platform/fileslot.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// Nothing is written to the folder here: the build is only a path and a version. Calling this
// twice with the same folder gives the same host path, which the pin test uses to add a removed
// build again.
Build buildAt(const TempDosDir &dir, const QString &version)
{
    return Build{chosenLocation(dir.dos(u"MAME.EXE"_s), u"MAME.EXE"_s), {}, version, {}, {}};
}

class PlayerRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows one application object per process, so one is made only when none exists yet.
        // The store's queued answers need its event loop.
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        builds = {buildAt(older, u"0.37b16"_s), buildAt(newer, u"0.60"_s)};
        GameListing listing;
        listing.append(u"\"Pac-Man\""_s, u"pacman");
        listing.append(u"\"Galaga\""_s, u"galaga");
        listing.append(u"\"Donkey Kong\""_s, u"dkong");
        listing.sortByTitle();
        games.setListing(std::move(listing), GameModel::Shown::All);
    }

    // A new start on the same files: the records read again from the store into a fresh model.
    struct Start {
        // The members are made in this order, so the settings and the still empty store pointer
        // exist before the records that are given them. The lambda captures this, so a Start must
        // stay at its address; handing it around in a unique_ptr keeps it there.
        GameModel games;
        WindowSettings settings;
        std::unique_ptr<DatabaseThread> store;
        PlayerRecords records;
        Start(const std::vector<Build> &builds, const QString &data)
            : settings(data), records(games, builds, settings, [this, data]() -> DatabaseThread & {
                  if (!store)
                      store = std::make_unique<DatabaseThread>(data);
                  return *store;
              })
        {
        }
    };
    std::unique_ptr<Start> restart()
    {
        // Work queued by the fixture's records has to be done before a second store reads the same
        // files. The pointer is kept, so database() hands out the same store afterwards.
        if (store)
            store->finish();
        auto start = std::make_unique<Start>(builds, data());
        bool read = false;
        // Connected before load(), so that the answer cannot come unheard.
        const QMetaObject::Connection answered =
            QObject::connect(&start->records, &PlayerRecords::recordsChanged, [&read] { read = true; });
        start->records.load();
        start->records.restoreOrder();
        QElapsedTimer clock;
        clock.start();
        // The answer arrives through this thread's event loop, so merely sleeping would never see
        // it. Ten seconds bound the wait if the store stays silent.
        while (!read && clock.elapsed() < 10'000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        // The lambda writes to a local variable, while the Start outlives this function; a later
        // recordsChanged would write to a dead stack frame.
        QObject::disconnect(answered);
        EXPECT_TRUE(read) << "the store answered";
        return start;
    }

    QString data() const { return folder.host(u"data"_s); }
    DatabaseThread &database()
    {
        if (!store)
            store = std::make_unique<DatabaseThread>(data());
        return *store;
    }

    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so they
    // are members declared before app and are destroyed after it.
    int argc = 1;
    char name[8] = "kivrel";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;

    TempDosDir folder;
    TempDosDir older;
    TempDosDir newer;
    std::vector<Build> builds;
    GameModel games;
    WindowSettings settings{folder.host(u"data"_s)};
    std::unique_ptr<DatabaseThread> store;
    // Declared last, so it is destroyed before the model, builds, settings and store it works
    // with. The builds are still empty here and SetUp fills them later; the records see that same
    // vector, not a copy.
    PlayerRecords records{games, builds, settings, [this]() -> DatabaseThread & { return database(); }};
};

} // namespace

TEST_F(PlayerRecordsTest, AFavouriteIsMarkedAtOnceAndReadBackAtTheNextStart)
{
    int listed = 0;
    QObject::connect(&records, &PlayerRecords::listedChanged, [&listed] { ++listed; });
    records.markFavourite(u"galaga"_s, true);
    EXPECT_TRUE(records.isFavourite(u"galaga"_s));
    EXPECT_TRUE(games.playerRecord(u"galaga"_s).favourite) << "the model shows it";
    EXPECT_EQ(listed, 1) << "Show Favourites follows";
    EXPECT_FALSE(records.isFavourite(u"pacman"_s));
    EXPECT_TRUE(restart()->records.isFavourite(u"galaga"_s));

    // A mark made with the other build counts as the set's; unmarking it unmarks it with every build.
    PlayerStore *player = database().player();
    // The player's store belongs to another thread, so the call is queued to run there. The lambda
    // runs later and therefore holds its own copy of the path.
    QMetaObject::invokeMethod(
        player, [player, path = builds[1].hostPath()] { player->markFavourite(path, u"dkong"_s, true); },
        Qt::QueuedConnection);
    std::unique_ptr<Start> again = restart();
    EXPECT_TRUE(again->records.isFavourite(u"dkong"_s));
    again->records.markFavourite(u"dkong"_s, false);
    again->records.markFavourite(u"galaga"_s, false);
    // restart() finishes only the fixture's store. These two unmarkings went to the store of this
    // Start, which must be finished and closed before the next one reads.
    again->store->finish();
    again.reset();
    std::unique_ptr<Start> last = restart();
    EXPECT_FALSE(last->records.isFavourite(u"dkong"_s));
    EXPECT_FALSE(last->records.isFavourite(u"galaga"_s));
}

TEST_F(PlayerRecordsTest, PlaysAreCountedAndOrderTheListAsChosen)
{
    const QDateTime march(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
    records.recordPlay(u"dkong"_s, builds[0].hostPath(), march, 100);
    records.recordPlay(u"dkong"_s, builds[1].hostPath(), march.addDays(1), 50);
    records.recordPlay(u"galaga"_s, builds[0].hostPath(), march.addDays(5), 10);
    records.recordPlay(u"pacman"_s, builds[0].hostPath(), march.addDays(6), 0);
    // A play made with an emulator that is none of the builds, nor one removed, is not the list's.
    records.recordPlay(u"pacman"_s, u"/elsewhere/MAME.EXE"_s, march.addDays(7), 5);
    // Both builds' plays add up: 1 + 1 plays, 100 + 50 seconds, and the later of the two dates.
    EXPECT_EQ(games.playerRecord(u"dkong"_s), (PlayerRecord{false, 2, 150, march.addDays(1)}));
    // A play of 0 seconds still counts, while the one from elsewhere does not: 1, not 0 or 2.
    EXPECT_EQ(games.playerRecord(u"pacman"_s).timesPlayed, 1);

    struct Case {
        GameModel::Order order;
        QStringList shown;
    };
    // Most played puts Donkey Kong first with 2 plays against 1 and 1. Last played goes by day 6,
    // 5 and 1 after the start. Title gives the same list as most played here, so it comes after
    // last played, where the change shows.
    const Case cases[] = {
        {GameModel::Order::MostPlayed, {u"\"Donkey Kong\""_s, u"\"Galaga\""_s, u"\"Pac-Man\""_s}},
        {GameModel::Order::LastPlayed, {u"\"Pac-Man\""_s, u"\"Galaga\""_s, u"\"Donkey Kong\""_s}},
        {GameModel::Order::Title, {u"\"Donkey Kong\""_s, u"\"Galaga\""_s, u"\"Pac-Man\""_s}},
    };
    for (const Case &c : cases) {
        records.setOrder(c.order);
        EXPECT_EQ(games.shownTitles(), c.shown) << int(c.order);
    }
    // The loop ended on Title, so another order is set for the next start to find.
    records.setOrder(GameModel::Order::LastPlayed);
    std::unique_ptr<Start> again = restart();
    EXPECT_EQ(again->records.order(), GameModel::Order::LastPlayed) << "kept for the next start";
    EXPECT_EQ(again->games.playerRecord(u"dkong"_s), (PlayerRecord{false, 2, 150, march.addDays(1)}))
        << "the plays of both builds, as one record";
    EXPECT_EQ(again->games.playerRecord(u"pacman"_s).timesPlayed, 1);
}

TEST_F(PlayerRecordsTest, APinIsKeptAndLetGoOfWhenItsBuildIsRemoved)
{
    int changed = 0;
    QObject::connect(&records, &PlayerRecords::recordsChanged, [&changed] { ++changed; });
    // A pin is given as an index into builds, 1 being the newer one; -1 means no pin.
    records.pinBuild(u"galaga"_s, 1);
    records.pinBuild(u"pacman"_s, 1);
    records.pinBuild(u"dkong"_s, 0);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(records.pinnedBuild(u"galaga"_s), 1);
    EXPECT_EQ(records.pinnedPath(u"galaga"_s), builds[1].hostPath());
    records.pinBuild(u"pacman"_s, -1);
    EXPECT_EQ(records.pinnedBuild(u"pacman"_s), -1);
    {
        // The block destroys this Start, and its store with it, before the build is removed.
        std::unique_ptr<Start> again = restart();
        EXPECT_EQ(again->records.pinnedBuild(u"galaga"_s), 1);
        EXPECT_EQ(again->records.pinnedBuild(u"pacman"_s), -1);
        EXPECT_EQ(again->records.pinnedBuild(u"dkong"_s), 0);
    }

    // The newer build removed: its pins go, the other build's stay, here and at the next start.
    const QString removed = builds[1].hostPath();
    // The build is named by its path, so its pins can be found whatever happens to the indexes.
    records.letGoOfBuild(removed);
    builds.pop_back();
    EXPECT_EQ(records.pinnedPath(u"galaga"_s), QString());
    EXPECT_EQ(records.pinnedBuild(u"dkong"_s), 0);
    // The same folder gives the same path, so a pin left behind in the store would match again and
    // read back as 1.
    builds.push_back(buildAt(newer, u"0.60"_s)); // added again: the pin does not come back
    std::unique_ptr<Start> again = restart();
    EXPECT_EQ(again->records.pinnedBuild(u"galaga"_s), -1);
    EXPECT_EQ(again->records.pinnedBuild(u"dkong"_s), 0);
}

TEST_F(PlayerRecordsTest, TheExportHasOneRowASetWithItsTitleQuotedAsCsvNeeds)
{
    // The catalogue as the emulator writes it, in code page 437: "Espa\xA4a" is "España".
    TempDosDir emu;
    // The literals are split because a hex escape takes every hex digit after it: the "a" after
    // \xA4 and the "be" after \x9A would otherwise become part of the number.
    emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\n"
                                "mspacman \"Ms. Pac-Man, the \"Plus\" edition\"\r\n"
                                "pacmanes \"Pac-Man (Espa\xA4"
                                "a) \x9A"
                                "ber\"\r\n"
                                "formula  \"=1+1\"\r\n"
                                "plain    \"Galaga\"\r\n"
                                "unplayed \"Xevious\"\r\n");
    FileSlot slot;
    games.setListing(readAllTitles(slot, emu.dos() + u'\\').games, GameModel::Shown::All);
    const QDateTime last(QDate(2026, 3, 2), QTime(7, 1), Qt::UTC);
    PlayerRecord measured{false, 1, 5, last.addDays(-1)};
    measured.speed = PlaySpeed{0.874, u"/mame/MAME.EXE"_s, {}, last.addDays(-1)};
    // The records go straight into the model, so the export is tested without the store.
    games.setPlayerRecords({{u"mspacman"_s, PlayerRecord{true, 2, 120, last}},
                            {u"pacmanes"_s, measured},
                            {u"formula"_s, PlayerRecord{true, 0, 0, {}}},
                            {u"plain"_s, PlayerRecord{true, 0, 0, {}}},
                            {u"gone"_s, PlayerRecord{true, 0, 0, {}}}}); // no longer listed
    // Rows are sorted by set name, whatever order the records came in. The unplayed set has no
    // record and gets no row, while "gone" keeps its row with an empty title. A title with commas
    // or quotes is quoted and its inner quotes doubled; one starting with "=" gets an apostrophe,
    // so that a spreadsheet takes it as text. The map gives the count of own options, 0 for sets
    // not in it, and a speed of 0.874 becomes 87%.
    EXPECT_EQ(records.myGamesCsv({{u"plain"_s, 2}}),
              (QStringList{u"set,title,favourite,times played,total seconds,last played,own options,speed"_s,
                           u"formula,'=1+1,yes,0,0,,0,"_s, u"gone,,yes,0,0,,0,"_s,
                           u"mspacman,\"Ms. Pac-Man, the \"\"Plus\"\" edition\",yes,2,120,2026-03-02T07:01:00Z,0,"_s,
                           u"pacmanes,Pac-Man (España) Über,no,1,5,2026-03-01T07:01:00Z,0,87%"_s,
                           u"plain,Galaga,yes,0,0,,2,"_s}));
}
