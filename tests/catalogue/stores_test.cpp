/*
 * Stores a listing, a ROM check and a player's marks and plays, then opens the same folder again
 * to see what is still there. The cache, in kivrel.sqlite, is keyed by an emulator's build; the
 * player's store, in player.sqlite, by the emulator's path alone, so its records outlast a new
 * build. A Stores object stands for one run of the program: tests close it at the end of an inner
 * block and make another on the same folder as the next start. Later tests delete, damage, lock or
 * refuse the files in between, and look at the state, at the notice that is given once, and at the
 * data.
 */
#include "support/qtprint.h"
#include "support/stores.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const QString kEmulator = u"C:\\MAME\\MAME.EXE"_s;
// The two builds share the path and differ in both numbers, so the cache has to tell them apart by
// more than where the emulator lies.
const EmulatorKey kBuild1{kEmulator, 1'234'567, 1'000'000};
const EmulatorKey kBuild2{kEmulator, 1'300'000, 2'000'000};

// Three games with different jobs: pacman fills nearly all the fields, with accented letters, line
// breaks and a space in a sample's name; puckman is a clone with little else set; neogeo is a
// BIOS. The order matters to the tests below, which use games[1] as the clone and refuse the row
// at position 1.
InfoListing sampleListing()
{
    InfoListing listing;
    GameInfo pacman;
    pacman.name = u"pacman"_s;
    pacman.description = u"Pac-Man (Midway) \u00e9"_s;
    pacman.year = u"1980"_s;
    pacman.manufacturer = u"Namco (Midway license)"_s;
    pacman.driverStatus = u"good"_s;
    pacman.players = 2;
    pacman.control = u"joy4way"_s;
    pacman.buttons = 1;
    pacman.coins = 2;
    pacman.screen = u"raster"_s;
    pacman.orientation = u"vertical"_s;
    pacman.refreshRate = 60.606060;
    pacman.history = u"Pac-Man \u00a9 1980.\n\nA maze game."_s;
    pacman.sampleOf = u"puckman"_s;
    pacman.samples = {u"fire.wav"_s, u"engine 1.wav"_s};
    RomFile rom;
    rom.name = "pacman.6e";
    rom.size = 4096;
    rom.crc = 0xc1e6ab10;
    rom.hasCrc = true;
    pacman.roms.push_back(rom);
    // The same object is used again, so the second file still carries size 4096 and the first
    // file's CRC number while hasCrc is false. The flag has to come back from the store by itself;
    // it cannot be told from the number.
    rom.name = "nodump.bin";
    rom.hasCrc = false;
    rom.noDump = true;
    rom.merge = "parent.bin";
    pacman.roms.push_back(rom);
    GameInfo puckman;
    puckman.name = u"puckman"_s;
    puckman.cloneOf = u"pacman"_s;
    puckman.romOf = u"pacman"_s;
    GameInfo bios;
    bios.name = u"neogeo"_s;
    bios.isBios = true;
    listing.games = {pacman, puckman, bios};
    return listing;
}

// One result of each kind the check tells apart here: Bad with two problems and a damaged archive,
// Good, and Missing. neogeo has a result but no stamp, so results and stamps must be kept as
// separate sets of keys.
CheckState sampleCheck()
{
    CheckState state;
    SetCheck bad;
    bad.status = RomStatus::Bad;
    bad.problems.push_back({RomProblem::WrongCrc, "pacman.6e", 0xc1e6ab10, 0x12345678, 4096, 4096});
    // Carries 0 and -1 where the problem above has real numbers, so a negative value has to
    // survive the store too.
    bad.problems.push_back({RomProblem::NotFound, "pacman.6f", 0x1a6fb2d4, 0, 4096, -1});
    bad.damaged << u"pacman.zip: the archive cannot be read (Not a zip archive)"_s;
    state.results.insert(u"pacman"_s, bad);
    state.results.insert(u"puckman"_s, SetCheck{RomStatus::Good, {}, {}});
    state.results.insert(u"neogeo"_s, SetCheck{RomStatus::Missing, {}, {}});
    // The two stamps have their -1 entries in opposite places: pacman in the last three, puckman
    // in the first two. A store that turned -1 into 0 or mixed up the columns would fail the
    // comparison.
    state.stamps.insert(u"pacman"_s, Stamp{100, 200, -1, -1, -1});
    state.stamps.insert(u"puckman"_s, Stamp{-1, -1, 300, 2, 400});
    return state;
}

// Whole seconds in UTC: there is no fraction to lose on the way through the file, and a day added
// is exactly 24 hours, so times can be compared for equality after a restart.
const QDateTime kStarted = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

class StoresTest : public ::testing::Test {
protected:
    // The fixture does not make this folder. The last store test relies on that when it writes a
    // plain file at this very path.
    QString folder() const { return dir.host(u"data/Kivrel"_s); }
    // The cache's database. The player's own is player.sqlite beside it.
    QString file() const { return folder() + u"/kivrel.sqlite"_s; }
    test::TempDosDir dir;
};

} // namespace

TEST_F(StoresTest, KeepsInformationAndChecksByEmulatorBuild)
{
    {
        // The block closes this Stores before the next one opens the file, so what is read below
        // comes from the disk and not from an object still alive.
        test::Stores db(folder());
        EXPECT_EQ(db.cache.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        EXPECT_FALSE(db.cache.loadInformation(kBuild1));
        ASSERT_TRUE(db.cache.storeInformation(kBuild1, sampleListing(), kStarted));
        ASSERT_TRUE(db.cache.storeCheck(kBuild1, sampleCheck()));
    }
    test::Stores db(folder()); // what was stored is there at the next start
    const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readAt, kStarted);
    // sampleListing() leaves the source at its default, which is ListInfo; the ListClones listing
    // further down shows that the source is really stored.
    EXPECT_EQ(info->listing.source, InfoSource::ListInfo);
    EXPECT_EQ(info->listing.games, sampleListing().games);
    const CheckState check = db.cache.loadCheck(kBuild1);
    EXPECT_EQ(check.results, sampleCheck().results);
    EXPECT_EQ(check.stamps, sampleCheck().stamps);

    // Another build of the emulator at the same path knows nothing yet; storing its information
    // drops the older build's.
    EXPECT_FALSE(db.cache.loadInformation(kBuild2));
    EXPECT_TRUE(db.cache.loadCheck(kBuild2).results.isEmpty());
    InfoListing clones;
    clones.source = InfoSource::ListClones;
    // Just the clone, whose parent pacman is not in this listing: a cloneOf that names an absent
    // set must be kept as it is.
    clones.games = {sampleListing().games[1]};
    ASSERT_TRUE(db.cache.storeInformation(kBuild2, clones, kStarted));
    EXPECT_EQ(db.cache.loadInformation(kBuild2)->listing.source, InfoSource::ListClones);
    EXPECT_EQ(db.cache.loadInformation(kBuild2)->listing.games, clones.games);
    EXPECT_FALSE(db.cache.loadInformation(kBuild1));
    // No check was stored for the second build, yet the first build's check is gone: storing
    // information drops both parts of the older build.
    EXPECT_TRUE(db.cache.loadCheck(kBuild1).results.isEmpty());
}

TEST_F(StoresTest, FavouritesAndPlaysOutliveANewEmulatorBuild)
{
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.cache.storeInformation(kBuild1, sampleListing(), kStarted));
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true)); // twice is once
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, false));
        EXPECT_TRUE(db.player.markFavourite(u"D:\\OTHER\\MAME.EXE"_s, u"dkong"_s, true));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted, 60));
        // Recorded out of order on purpose: day 2 comes before day 1. The record must keep the
        // latest time, not the last one written, and add up the lengths: 60 + 3660 + 5 = 3725 over
        // three plays.
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(2), 3660));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(1), 5));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"dkong"_s, kStarted, 10));
        ASSERT_TRUE(db.cache.storeInformation(kBuild2, sampleListing(), kStarted)); // a new build of the emulator
    }
    test::Stores db(folder());
    EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), (PlayerRecord{true, 3, 3725, kStarted.addDays(2)}));
    // Marked, unmarked and never played, galaga reads as a default record, and the count of two
    // below shows that it is not listed either.
    EXPECT_EQ(db.player.record(kEmulator, u"galaga"_s), PlayerRecord{});
    // The favourite mark for dkong belongs to the emulator on D:, so here the set has its one play
    // and no mark.
    EXPECT_EQ(db.player.record(kEmulator, u"dkong"_s), (PlayerRecord{false, 1, 10, kStarted}));
    const QHash<QString, PlayerRecord> all = db.player.records(kEmulator);
    EXPECT_EQ(all.size(), 2);
    EXPECT_EQ(all.value(u"pacman"_s), db.player.record(kEmulator, u"pacman"_s));
    EXPECT_EQ(all.value(u"dkong"_s), db.player.record(kEmulator, u"dkong"_s));
    EXPECT_EQ(db.player.records(u"D:\\OTHER\\MAME.EXE"_s).keys(), QStringList{u"dkong"_s});
    EXPECT_TRUE(db.player.records(u"E:\\NONE.EXE"_s).isEmpty());
}

// A play's speed is kept with it, with the DOSBox settings it ran with; a later play that measured
// none leaves the speed as it was; a set's own settings are kept for each build, and let go of.
TEST_F(StoresTest, SpeedsAndASetsOwnDosBoxSettingsOutliveARestart)
{
    DosBoxTuning fixed;
    fixed.cycles = DosBoxTuning::Cycles::Fixed;
    fixed.fixedCycles = 35000;
    fixed.core = u"dynamic"_s;
    fixed.frameskip = 1;
    const QString other = u"D:\\OTHER\\MAME.EXE"_s;
    {
        test::Stores db(folder());
        EXPECT_TRUE(
            db.player.recordPlay(kEmulator, u"pacman"_s, kStarted, 60, PlaySpeed{0.5, kEmulator, {}, kStarted}));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(1), 60,
                                         PlaySpeed{0.97, kEmulator, fixed, kStarted.addDays(1)}));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(2), 60)); // printed no rate
        // The same set name under another emulator, played later than all the others: it must not
        // replace the speed kept for the first one.
        EXPECT_TRUE(db.player.recordPlay(other, u"pacman"_s, kStarted.addDays(3), 60,
                                         PlaySpeed{0.25, other, {}, kStarted.addDays(3)}));
        EXPECT_TRUE(db.player.setTuning(kEmulator, u"pacman"_s, fixed));
        EXPECT_TRUE(db.player.setTuning(kEmulator, u"dkong"_s, fixed));
        // Storing default settings is how a set gives up its own. tunings() below then has no
        // entry for dkong, rather than an entry with defaults.
        EXPECT_TRUE(db.player.setTuning(kEmulator, u"dkong"_s, DosBoxTuning())); // let go of
    }
    test::Stores db(folder());
    const PlayerRecord pacman = db.player.record(kEmulator, u"pacman"_s);
    EXPECT_EQ(pacman.timesPlayed, 3);
    ASSERT_TRUE(pacman.speed);
    // The second play's 0.97 replaced the first's 0.5, and the third play, though later, brought
    // no speed. The speed therefore keeps day 1 as its time while the play count is 3.
    EXPECT_EQ(*pacman.speed, (PlaySpeed{0.97, kEmulator, fixed, kStarted.addDays(1)}));
    EXPECT_EQ(db.player.records(kEmulator).value(u"pacman"_s), pacman);
    ASSERT_TRUE(db.player.record(other, u"pacman"_s).speed); // each build its own
    EXPECT_EQ(db.player.record(other, u"pacman"_s).speed->share, 0.25);
    EXPECT_FALSE(db.player.record(kEmulator, u"dkong"_s).speed);
    EXPECT_EQ(db.player.tunings(kEmulator), (QHash<QString, DosBoxTuning>{{u"pacman"_s, fixed}}));
    EXPECT_TRUE(db.player.tunings(other).isEmpty());
}

TEST_F(StoresTest, DeletedBetweenStartsIsBegunAgainQuietly)
{
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
    }
    ASSERT_TRUE(QFile::remove(file())); // the cache: the player's marks are not in it
    {
        test::Stores db(folder());
        // A file that is not there counts as a fresh start, not as damage: the state is Ready and
        // not Rebuilt, and nothing is said.
        EXPECT_EQ(db.cache.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        EXPECT_TRUE(db.player.record(kEmulator, u"pacman"_s).favourite);
    }
    ASSERT_TRUE(QFile::remove(folder() + u"/player.sqlite"_s)); // the player's own file
    test::Stores db(folder());
    EXPECT_EQ(db.player.state(), StoreState::Ready);
    EXPECT_FALSE(db.takeNotice());
    EXPECT_FALSE(db.player.record(kEmulator, u"pacman"_s).favourite);
    EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
    EXPECT_TRUE(QFile::exists(file()));
}

// Garbage in place of the database, and a file of another program: moved aside (kept), a new one
// begun, said once; the next start finds the new one in order.
TEST_F(StoresTest, DamagedIsMovedAsideAndRebuilt)
{
    const QByteArray garbage = QByteArray(4096, '\xA5') + "not a database";
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "a database of another program" : "garbage bytes");
        // Clears what the first round left, so that the count of moved files below is this round's
        // alone.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QByteArray before;
        if (foreign) {
            {
                test::Stores db(folder()); // made with a table of another program, no version
                ASSERT_EQ(db.cache.state(), StoreState::Ready);
            }
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
            QDir(folder()).removeRecursively();
            QDir().mkpath(folder());
            other.setDatabaseName(file());
            ASSERT_TRUE(other.open());
            QSqlQuery(other).exec(u"CREATE TABLE theirs (x)"_s);
            other.close();
            // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed.
            // The query above was a temporary and is already gone; this lets go of the last
            // handle.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"other"_s);
        } else {
            dir.write(u"data/Kivrel/kivrel.sqlite"_s, garbage);
        }
        // Read before the stores open the folder, since afterwards the file of this name is the
        // new one.
        before = dir.read(u"data/Kivrel/kivrel.sqlite"_s);
        {
            test::Stores db(folder());
            EXPECT_EQ(db.cache.state(), StoreState::Rebuilt);
            const std::optional<QString> notice = db.takeNotice();
            ASSERT_TRUE(notice);
            EXPECT_TRUE(notice->contains(u"moved aside"_s)) << notice->toStdString();
            EXPECT_FALSE(db.takeNotice()); // said once
            // The player's store works on while the cache is rebuilt, and both are read back at
            // the next start below.
            EXPECT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
            EXPECT_TRUE(db.cache.storeInformation(kBuild1, sampleListing(), kStarted));
        }
        // Matched by a pattern because the test does not fix how the name ends.
        const QStringList aside = QDir(folder()).entryList({u"kivrel.sqlite.damaged-*"_s}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(dir.read(u"data/Kivrel/"_s + aside[0]), before); // kept as it was
        test::Stores again(folder());
        EXPECT_EQ(again.cache.state(), StoreState::Ready);
        EXPECT_FALSE(again.takeNotice());
        EXPECT_TRUE(again.player.record(kEmulator, u"pacman"_s).favourite);
        EXPECT_TRUE(again.cache.loadInformation(kBuild1));
    }
}

// A store refused halfway (here by a rule another program gave the file) changes nothing: what
// was stored before is all still there, and why it could not be written is said.
TEST_F(StoresTest, AStoreRefusedHalfwayLeavesWhatWasStoredBefore)
{
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.cache.storeInformation(kBuild1, sampleListing(), kStarted));
        ASSERT_TRUE(db.cache.storeCheck(kBuild1, sampleCheck()));
    }
    {
        // A named connection of its own, so it stays apart from those of the stores, which are
        // closed at this point.
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        other.setDatabaseName(file());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // The listing has three games and one row is refused, so the store fails after it has
        // begun. In SQLite, ABORT undoes the failing statement but leaves the transaction open
        // with its earlier changes; the old data is whole again only if the store rolls back the
        // rest.
        ASSERT_TRUE(q.exec(u"CREATE TRIGGER refuse_games BEFORE INSERT ON games WHEN NEW.position = 1 BEGIN "
                           "SELECT RAISE(ABORT, 'refused by a rule'); END"_s));
        ASSERT_TRUE(q.exec(u"CREATE TRIGGER refuse_checks BEFORE INSERT ON checks WHEN NEW.set_name = 'puckman' "
                           "BEGIN SELECT RAISE(ABORT, 'refused by a rule'); END"_s));
        // Detaches the query from the connection. With the block's end dropping the other handle,
        // the connection can be removed after it.
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(u"other"_s);

    test::Stores db(folder());
    // Changes the games on both sides of games[1], so a row written before or after the refusal
    // would show up in the comparison with the sample.
    InfoListing changed = sampleListing();
    changed.games[0].description = u"Changed"_s;
    changed.games[2].description = u"Changed too"_s;
    EXPECT_FALSE(db.cache.storeInformation(kBuild1, changed, kStarted.addDays(1)));
    const std::optional<QString> notice = db.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(u"refused by a rule"_s)) << notice->toStdString();
    const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readAt, kStarted);
    EXPECT_EQ(info->listing.games, sampleListing().games);

    CheckState changedCheck = sampleCheck();
    // The changed result is pacman's but the refused row is puckman's: a store kept in part could
    // show pacman as Good.
    changedCheck.results[u"pacman"_s].status = RomStatus::Good;
    EXPECT_FALSE(db.cache.storeCheck(kBuild1, changedCheck));
    EXPECT_EQ(db.cache.loadCheck(kBuild1).results, sampleCheck().results);
    // A refused write does not count as damage: the file is neither moved aside nor given up for
    // memory.
    EXPECT_EQ(db.cache.state(), StoreState::Ready);
}

// Made read-only between starts: the file is left as it is, said once, and the session works in
// memory; writable again, the next start finds what was there before.
TEST_F(StoresTest, ReadOnlyIsLeftAsItIsAndTheSessionWorksInMemory)
{
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
    }
    const QByteArray before = dir.read(u"data/Kivrel/kivrel.sqlite"_s);
    // Takes the write permission from the cache's file itself; the folder follows in the block
    // below.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        // Declared before the stores and so destroyed after them: they are opened and closed while
        // the folder is still read-only.
        test::ReadOnlyFolder readOnly(folder());
        // Permissions do not bind some users, root for one, and then there is nothing to test.
        if (!readOnly.active())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        test::Stores db(folder());
        EXPECT_EQ(db.cache.state(), StoreState::Unavailable);
        const std::optional<QString> notice = db.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(u"cannot be written"_s)) << notice->toStdString();
        EXPECT_FALSE(db.takeNotice());
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
        // Reads back within the same session what the file could not take, from the player's store
        // as well as the cache.
        EXPECT_TRUE(db.player.record(kEmulator, u"galaga"_s).favourite);
        EXPECT_TRUE(db.cache.storeInformation(kBuild1, sampleListing(), kStarted));
        EXPECT_TRUE(db.cache.loadInformation(kBuild1));
    }
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(dir.read(u"data/Kivrel/kivrel.sqlite"_s), before);
    // The exact list of names shows that no journal, moved file or other leftover was made beside
    // the two databases.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), (QStringList{u"kivrel.sqlite"_s, u"player.sqlite"_s}));
    test::Stores db(folder());
    EXPECT_EQ(db.cache.state(), StoreState::Ready);
    EXPECT_TRUE(db.player.record(kEmulator, u"pacman"_s).favourite);
    // The galaga mark lived in memory and ended with that session, while pacman, marked before, is
    // still on disk.
    EXPECT_FALSE(db.player.record(kEmulator, u"galaga"_s).favourite);
}

TEST_F(StoresTest, AFolderThatCannotBeMadeLeavesTheSessionInMemory)
{
    // A plain file at the folder's path keeps the folder from being made, whatever the user's
    // permissions, so this case needs no skip.
    dir.write(u"data/Kivrel"_s, "a file where the folder belongs");
    test::Stores db(folder());
    EXPECT_EQ(db.cache.state(), StoreState::Unavailable);
    ASSERT_TRUE(db.takeNotice());
    EXPECT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
    EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted, 5));
    EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), (PlayerRecord{true, 1, 5, kStarted}));
}

// The size is the file's length in bytes, 6 for "MZ1234". A file that does not exist gives a key
// with size -1 instead of an error, which no real file can have.
TEST(EmulatorKeyTest, EmulatorKeyReadsSizeAndTime)
{
    test::TempDosDir dir;
    dir.write(u"MAME.EXE"_s, "MZ1234");
    const EmulatorKey key = EmulatorKey::of(dir.host(u"MAME.EXE"_s));
    EXPECT_EQ(key.size, 6);
    EXPECT_GT(key.modified, 0);
    EXPECT_EQ(EmulatorKey::of(dir.host(u"NONE.EXE"_s)).size, -1);
}
