// The player's own data (favourites, plays) lives in a file of its own beside the cache of what
// Kivrel learns: whatever happens to the cache, and a damaged, locked, read-only or older file of
// either, the player's marks and plays survive.

#include "support/qtprint.h"
#include "support/stores.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <span>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const QString kEmulator = u"/home/me/mame/MAME.EXE"_s;
const EmulatorKey kBuild{kEmulator, 1'234'567, 1'000'000};
const QDateTime kStarted = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

InfoListing oneGame()
{
    InfoListing listing;
    GameInfo pacman;
    pacman.name = u"pacman"_s;
    pacman.description = u"Pac-Man"_s;
    listing.games = {pacman};
    return listing;
}

// The tables as earlier versions of the files made them, for files of those versions made by hand:
// each file's meta table, the cache's (the same in its first two versions) and the player's first
// ones (which the cache's first version held too).
const char *const kMetaTable = "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)";
const char *const kOldCacheTables[] = {
    "CREATE TABLE emulators (id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL, "
    "modified INTEGER NOT NULL, info_source INTEGER, info_read INTEGER, UNIQUE (path, size, modified))",
    "CREATE TABLE games (emulator INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, "
    "description TEXT, year TEXT, manufacturer TEXT, cloneof TEXT, romof TEXT, is_bios INTEGER NOT NULL, "
    "driver_status TEXT, roms BLOB, PRIMARY KEY (emulator, position)) WITHOUT ROWID",
    "CREATE TABLE archives (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, zip_size INTEGER, "
    "zip_time INTEGER, folder_size INTEGER, folder_files INTEGER, folder_time INTEGER, PRIMARY KEY "
    "(emulator, set_name)) WITHOUT ROWID",
    "CREATE TABLE checks (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, status INTEGER NOT NULL, "
    "problems BLOB, PRIMARY KEY (emulator, set_name)) WITHOUT ROWID",
};
const char *const kFirstPlayerTables[] = {
    "CREATE TABLE favourites (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, added INTEGER NOT "
    "NULL, PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID",
    "CREATE TABLE plays (id INTEGER PRIMARY KEY, emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, "
    "started INTEGER NOT NULL, seconds INTEGER NOT NULL)",
    "CREATE INDEX plays_by_set ON plays (emulator_path, set_name)",
};

// Runs statements on a file through a connection of its own, as another program would.
class OtherProgram {
public:
    explicit OtherProgram(const QString &file)
    {
        m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        m_db.setDatabaseName(file);
        m_db.open();
    }
    ~OtherProgram()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery run(const QString &statement)
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return q;
    }
    QVariant value(const QString &statement)
    {
        QSqlQuery q = run(statement);
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name = u"other-%1"_s.arg(reinterpret_cast<quintptr>(this));
    QSqlDatabase m_db;
};

// Makes a file as an earlier version made it, through another program: its meta table, those
// tables, then those statements (rows and the version).
void makeOldFile(const QString &file, std::initializer_list<std::span<const char *const>> tables,
                 std::initializer_list<const char *> statements)
{
    OtherProgram old(file);
    old.run(QString::fromLatin1(kMetaTable));
    for (const std::span<const char *const> each : tables) {
        for (const char *statement : each)
            old.run(QString::fromLatin1(statement));
    }
    for (const char *statement : statements)
        old.run(QString::fromLatin1(statement));
}

// A game's ROM files as the third schema kept them, in one value: a count, then for each file its
// name and merge name (a length and the bytes), its size, CRC and flags (1 has a CRC, 2 no good
// dump), little-endian; as an SQL literal.
QString oldRomValue(const std::vector<RomFile> &roms)
{
    QByteArray value;
    const auto number = [&value](auto v) {
        char bytes[sizeof v];
        qToLittleEndian(v, bytes);
        value.append(bytes, sizeof v);
    };
    number(quint32(roms.size()));
    for (const RomFile &rom : roms) {
        for (const QByteArrayView name : {QByteArrayView(rom.name), QByteArrayView(rom.merge)}) {
            number(quint32(name.size()));
            value.append(name);
        }
        number(qint64(rom.size));
        number(quint32(rom.crc));
        value.append(char((rom.hasCrc ? 1 : 0) | (rom.noDump ? 2 : 0)));
    }
    return u"x'"_s + QString::fromLatin1(value.toHex()) + u"'"_s;
}

// Overwrites the first bytes of a table's root page, as a failing disk would.
void damageTable(const QString &file, const QString &schemaTable)
{
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        OtherProgram other(file);
        other.run(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        root = other.value(u"SELECT rootpage FROM sqlite_master WHERE name = '%1'"_s.arg(schemaTable)).toLongLong();
        pageSize = other.value(u"PRAGMA page_size"_s).toLongLong();
    }
    ASSERT_GT(root, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((root - 1) * pageSize));
    ASSERT_EQ(f.write("\xff\xff\xff\xff", 4), 4);
}

class PlayerData : public ::testing::Test {
public:
    QString folder() const { return dir.host(u"data/Kivrel"_s); }
    QString cache() const { return folder() + u"/kivrel.sqlite"_s; }
    QString player() const { return folder() + u"/player.sqlite"_s; }
    // The files moved aside (each with its log, when it had one).
    QStringList aside(const QString &name) const
    {
        QStringList files = QDir(folder()).entryList({name + u".damaged-*"_s}, QDir::Files);
        files.removeIf([](const QString &file) { return file.endsWith(u"-wal"_s) || file.endsWith(u"-shm"_s); });
        return files;
    }
    // A session that learnt a game and kept a mark and a play.
    void playOnce()
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.cache.storeInformation(kBuild, oneGame(), kStarted));
        ASSERT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted, 90));
    }
    static PlayerRecord played() { return {true, 1, 90, kStarted}; }
    test::TempDosDir dir;
};

} // namespace

// Whatever happens to the cache between starts, the marks and plays are all there, the cache is
// learnt again where it can be, and the user is told what happened to it.
TEST_F(PlayerData, TroubleWithTheCacheNeverTouchesThePlayersData)
{
    enum class Aside { No, Yes };
    struct Case {
        const char *name;
        std::function<void(PlayerData &)> trouble;
        const char *said; // nullptr: nothing
        Aside movedAside;
    };
    const Case cases[] = {
        {"deleted", [](PlayerData &t) { QFile::remove(t.cache()); }, nullptr, Aside::No},
        {"garbage bytes", [](PlayerData &t) { t.dir.write(u"data/Kivrel/kivrel.sqlite"_s, QByteArray(8192, '\x5a')); },
         "moved aside", Aside::Yes},
        {"the games table's root page overwritten", [](PlayerData &t) { damageTable(t.cache(), u"games"_s); },
         "moved aside", Aside::Yes},
        {"a table not as Kivrel made it",
         [](PlayerData &t) { OtherProgram(t.cache()).run(u"ALTER TABLE checks RENAME COLUMN status TO other"_s); },
         "moved aside", Aside::Yes},
        {"a folder in its place",
         [](PlayerData &t) {
             QFile::remove(t.cache());
             QDir().mkpath(t.cache());
         },
         "not an ordinary file", Aside::No},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        playOnce();
        c.trouble(*this);
        {
            test::Stores db(folder());
            db.cache.loadInformation(kBuild); // reading the cache finds what the start did not
            const std::optional<QString> notice = db.takeNotice();
            if (c.said) {
                ASSERT_TRUE(notice);
                EXPECT_TRUE(notice->contains(QString::fromLatin1(c.said))) << notice->toStdString();
                EXPECT_TRUE(notice->contains(u"kivrel.sqlite"_s)) << notice->toStdString();
            } else {
                EXPECT_FALSE(notice) << notice->toStdString();
            }
            EXPECT_FALSE(db.takeNotice()) << "said once";
            EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), played());
            EXPECT_EQ(db.player.state(), StoreState::Ready);
            // Learnt again, in a new file or (a folder in the way) in memory.
            EXPECT_TRUE(db.cache.storeInformation(kBuild, oneGame(), kStarted));
            EXPECT_TRUE(db.cache.loadInformation(kBuild));
        }
        EXPECT_EQ(aside(u"kivrel.sqlite"_s).size(), c.movedAside == Aside::Yes ? 1 : 0);
        EXPECT_TRUE(aside(u"player.sqlite"_s).isEmpty());
        test::Stores again(folder());
        EXPECT_EQ(again.player.record(kEmulator, u"pacman"_s), played());
    }
}

// A cache that cannot be written: the session learns in memory, the player's file is written.
TEST_F(PlayerData, AReadOnlyCacheLeavesThePlayersFileWritable)
{
    playOnce();
    test::ReadOnlyFolder readOnly(cache()); // the file itself, by permissions or the immutable attribute
    test::Stores db(folder());
    if (db.cache.state() != StoreState::Unavailable)
        GTEST_SKIP() << "this system writes to a read-only file";
    const std::optional<QString> notice = db.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(u"cannot be written"_s)) << notice->toStdString();
    EXPECT_TRUE(db.cache.storeInformation(kBuild, oneGame(), kStarted));
    EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
    EXPECT_EQ(db.player.state(), StoreState::Ready);
    EXPECT_FALSE(db.takeNotice());
    OtherProgram other(player());
    EXPECT_EQ(other.value(u"SELECT count(*) FROM favourites"_s).toInt(), 2);
}

// A database of the first schema, which kept the player's tables beside the cache: upgraded in
// place, what it learnt kept, the marks and plays moved to the player's file, once.
TEST_F(PlayerData, AFileOfTheFirstSchemaIsUpgradedInPlace)
{
    QDir().mkpath(folder());
    makeOldFile(cache(), {kOldCacheTables, kFirstPlayerTables},
                {
                    "INSERT INTO emulators VALUES (1, '/home/me/mame/MAME.EXE', 1234567, 1000000, 0, 1700000000000)",
                    "INSERT INTO games VALUES (1, 0, 'pacman', 'Pac-Man', '1980', 'Namco', '', '', 0, 'good', "
                    "x'00000000')",
                    "INSERT INTO favourites VALUES ('/home/me/mame/MAME.EXE', 'pacman', 1700000000)",
                    "INSERT INTO plays VALUES (1, '/home/me/mame/MAME.EXE', 'pacman', 1700000000, 60)",
                    "INSERT INTO plays VALUES (2, '/home/me/mame/MAME.EXE', 'pacman', 1700000100, 30)",
                    "PRAGMA user_version = 1",
                });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the start that upgrades" : "the next start");
        {
            test::Stores db(folder());
            EXPECT_EQ(db.cache.state(), StoreState::Ready);
            EXPECT_FALSE(db.takeNotice());
            const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild);
            ASSERT_TRUE(info);
            ASSERT_EQ(info->listing.games.size(), 1u);
            EXPECT_EQ(info->listing.games[0].manufacturer, u"Namco"_s);
            EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), (PlayerRecord{true, 2, 90, kStarted.addSecs(100)}));
        }
        OtherProgram upgraded(cache());
        EXPECT_EQ(upgraded.value(u"PRAGMA user_version"_s).toInt(), CacheStore::kSchemaVersion);
        EXPECT_EQ(upgraded.value(u"SELECT count(*) FROM sqlite_master WHERE name IN ('favourites', 'plays')"_s).toInt(),
                  0);
    }
    EXPECT_TRUE(aside(u"kivrel.sqlite"_s).isEmpty());
}

// A cache of the second schema (no controls, screen or history) gains the columns in place: what
// it knew reads as before, with those empty, and a new reading keeps them.
TEST_F(PlayerData, ACacheOfTheSecondSchemaGainsTheNewColumnsInPlace)
{
    QDir().mkpath(folder());
    makeOldFile(cache(), {kOldCacheTables},
                {
                    "INSERT INTO emulators VALUES (1, '/home/me/mame/MAME.EXE', 1234567, 1000000, 0, 1700000000000)",
                    "INSERT INTO games VALUES (1, 0, 'pacman', 'Pac-Man', '1980', 'Namco', '', '', 0, 'good', "
                    "x'00000000')",
                    "PRAGMA user_version = 2",
                });
    {
        test::Stores db(folder());
        EXPECT_EQ(db.cache.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild);
        ASSERT_TRUE(info);
        ASSERT_EQ(info->listing.games.size(), 1u);
        const GameInfo &pacman = info->listing.games[0];
        EXPECT_EQ(pacman.manufacturer, u"Namco"_s);
        EXPECT_EQ(pacman.players, 0);
        EXPECT_TRUE(pacman.orientation.isEmpty());
        EXPECT_TRUE(pacman.history.isEmpty());

        InfoListing learnt = oneGame();
        GameInfo &game = learnt.games[0];
        game.players = 2;
        game.control = u"joy4way"_s;
        game.buttons = 1;
        game.coins = 2;
        game.screen = u"raster"_s;
        game.orientation = u"vertical"_s;
        game.history = u"Pac-Man (c) 1980 Namco.\n\n- TRIVIA -"_s;
        ASSERT_TRUE(db.cache.storeInformation(kBuild, learnt, kStarted));
    }
    test::Stores db(folder()); // the next start reads what the upgraded file kept
    const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->listing.games.size(), 1u);
    EXPECT_EQ(info->listing.games[0].control, u"joy4way"_s);
    EXPECT_EQ(info->listing.games[0].history, u"Pac-Man (c) 1980 Namco.\n\n- TRIVIA -"_s);
    EXPECT_EQ(info->listing.games[0].players, 2);
    EXPECT_EQ(info->listing.games[0].orientation, u"vertical"_s);
    OtherProgram upgraded(cache());
    EXPECT_EQ(upgraded.value(u"PRAGMA user_version"_s).toInt(), CacheStore::kSchemaVersion);
    EXPECT_TRUE(aside(u"kivrel.sqlite"_s).isEmpty());
}

// A cache of the third schema (each game's ROM files in one value, a bad set's problems in
// another) upgraded in place: the files become rows and read as they were written; the bad set's
// result goes, to be checked again, the others stay.
TEST_F(PlayerData, ACacheOfTheThirdSchemaKeepsItsRomFilesAsRows)
{
    std::vector<RomFile> roms(3);
    roms[0].name = "pacman.6e";
    roms[0].size = 4096;
    roms[0].crc = 0xc1e6ab10;
    roms[0].hasCrc = true;
    roms[1].name = "82s126.4a";
    roms[1].merge = "82s126.4a";
    roms[1].size = 256;
    roms[1].crc = 0x3eb3a8e4;
    roms[1].hasCrc = true;
    roms[2].name = "nodump.bin"; // no size given, no good dump
    roms[2].crc = 0xffffffff;
    roms[2].noDump = true;
    QDir().mkpath(folder());
    const QByteArray games =
        u"INSERT INTO games VALUES (1, 0, 'pacman', 'Pac-Man', '1980', 'Namco', '', '', 0, "
        "'good', %1, 2, 'joy4way', 1, 2, 'raster', 'vertical', 'A maze game.')"_s.arg(oldRomValue(roms))
            .toLatin1();
    const QByteArray puckman = u"INSERT INTO games VALUES (1, 1, 'puckman', 'Puck Man', '1980', 'Namco', 'pacman', "
                               "'pacman', 0, 'good', %1, 0, '', 0, 0, '', '', '')"_s.arg(oldRomValue({}))
                                   .toLatin1();
    makeOldFile(cache(), {kOldCacheTables},
                {
                    "ALTER TABLE games ADD COLUMN players INTEGER",
                    "ALTER TABLE games ADD COLUMN control TEXT",
                    "ALTER TABLE games ADD COLUMN buttons INTEGER",
                    "ALTER TABLE games ADD COLUMN coins INTEGER",
                    "ALTER TABLE games ADD COLUMN screen TEXT",
                    "ALTER TABLE games ADD COLUMN orientation TEXT",
                    "ALTER TABLE games ADD COLUMN history TEXT",
                    "INSERT INTO emulators VALUES (1, '/home/me/mame/MAME.EXE', 1234567, 1000000, 0, 1700000000000)",
                    games.constData(),
                    puckman.constData(),
                    "INSERT INTO checks VALUES (1, 'pacman', 1, x'0100000000')",
                    "INSERT INTO checks VALUES (1, 'puckman', 0, NULL)",
                    "INSERT INTO archives VALUES (1, 'pacman', 100, 200, -1, -1, -1)",
                    "PRAGMA user_version = 3",
                });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the start that upgrades" : "the next start");
        test::Stores db(folder());
        EXPECT_EQ(db.cache.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        const std::shared_ptr<const StoredInfo> info = db.cache.loadInformation(kBuild);
        ASSERT_TRUE(info);
        ASSERT_EQ(info->listing.games.size(), 2u);
        EXPECT_EQ(info->listing.games[0].roms, roms);
        EXPECT_EQ(info->listing.games[0].control, u"joy4way"_s);
        EXPECT_TRUE(info->listing.games[1].roms.empty());
        const CheckState check = db.cache.loadCheck(kBuild);
        EXPECT_EQ(check.results.keys(), QStringList{u"puckman"_s});
        EXPECT_EQ(check.stamps.size(), 1);
    }
    OtherProgram upgraded(cache());
    EXPECT_EQ(upgraded.value(u"PRAGMA user_version"_s).toInt(), CacheStore::kSchemaVersion);
    EXPECT_EQ(upgraded.value(u"SELECT count(*) FROM roms"_s).toInt(), 3);
    EXPECT_TRUE(aside(u"kivrel.sqlite"_s).isEmpty());
}

// A player's file of the first version (favourites and plays, no builds chosen for sets) gains the
// table of choices in place: its records read as before, and a choice is kept from then on.
TEST_F(PlayerData, APlayersFileOfTheFirstVersionGainsTheChoicesOfBuildInPlace)
{
    QDir().mkpath(folder());
    makeOldFile(player(), {kFirstPlayerTables},
                {
                    "INSERT INTO favourites VALUES ('/home/me/mame/MAME.EXE', 'pacman', 1700000000)",
                    "INSERT INTO plays VALUES (1, '/home/me/mame/MAME.EXE', 'pacman', 1700000000, 60)",
                    "PRAGMA user_version = 1",
                });
    {
        test::Stores db(folder());
        EXPECT_EQ(db.player.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), (PlayerRecord{true, 1, 60, kStarted}));
        EXPECT_TRUE(db.player.pins().isEmpty());
        EXPECT_TRUE(db.player.pinBuild(u"pacman"_s, u"/home/me/mame060/MAME.EXE"_s));
        EXPECT_TRUE(db.player.pinBuild(u"galaga"_s, kEmulator));
        EXPECT_TRUE(db.player.pinBuild(u"galaga"_s, QString())); // let go again
    }
    {
        OtherProgram upgraded(player());
        EXPECT_EQ(upgraded.value(u"PRAGMA user_version"_s).toInt(), PlayerStore::kSchemaVersion);
    }
    test::Stores again(folder());
    EXPECT_EQ(again.player.pins(), (QHash<QString, QString>{{u"pacman"_s, u"/home/me/mame060/MAME.EXE"_s}}));
    EXPECT_TRUE(again.player.record(kEmulator, u"pacman"_s).favourite);
    EXPECT_TRUE(aside(u"player.sqlite"_s).isEmpty());
}

// The player's file damaged: moved aside (kept as it was) and begun again with every row that
// can still be read; said once.
TEST_F(PlayerData, ADamagedPlayersFileIsBegunAgainWithWhatCanBeRead)
{
    playOnce();
    {
        test::Stores db(folder());
        for (const char *set : {"galaga", "dkong", "invaders"})
            ASSERT_TRUE(db.player.markFavourite(kEmulator, QString::fromLatin1(set), true));
        ASSERT_TRUE(db.player.pinBuild(u"galaga"_s, kEmulator));
        DosBoxTuning own;
        own.core = u"normal"_s;
        ASSERT_TRUE(db.player.setTuning(kEmulator, u"galaga"_s, own));
    }
    damageTable(player(), u"plays"_s);
    const QByteArray before = [&] {
        QFile f(player());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        test::Stores db(folder());
        EXPECT_EQ(db.player.state(), StoreState::Rebuilt);
        const std::optional<QString> notice = db.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(u"moved aside"_s)) << notice->toStdString();
        EXPECT_TRUE(notice->contains(u"4 favourites"_s)) << notice->toStdString();
        EXPECT_EQ(db.player.records(kEmulator).size(), 4);
        EXPECT_EQ(db.player.pins(), (QHash<QString, QString>{{u"galaga"_s, kEmulator}}));
        EXPECT_EQ(db.player.tunings(kEmulator).value(u"galaga"_s).core, u"normal"_s);
        EXPECT_TRUE(db.cache.loadInformation(kBuild)) << "the cache is not touched";
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"mspacman"_s, true));
    }
    const QStringList damaged = aside(u"player.sqlite"_s);
    ASSERT_EQ(damaged.size(), 1);
    QFile kept(folder() + u'/' + damaged[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    test::Stores again(folder());
    EXPECT_FALSE(again.takeNotice());
    EXPECT_EQ(again.player.records(kEmulator).size(), 5);
}

// The builds chosen for sets go through trouble with the player's file as the favourites and
// plays do: carried over as far as they can be read (a table whose columns were renamed by its
// columns' places), and counted in what is said.
TEST_F(PlayerData, TheBuildsChosenForSetsAreCarriedOverAndCounted)
{
    struct Case {
        const char *name;
        std::function<void(PlayerData &)> trouble;
        const char *said;                // nullptr: nothing
        QHash<QString, QString> carried; // the choices after the trouble
    };
    const QHash<QString, QString> both{{u"galaga"_s, kEmulator}, {u"dkong"_s, u"/home/me/mame060/MAME.EXE"_s}};
    const Case cases[] = {
        {"the plays table damaged", [](PlayerData &t) { damageTable(t.player(), u"plays"_s); },
         "1 favourites, 0 plays (0 of them with their measured speed), 2 builds chosen", both},
        {"the pins table damaged",
         [](PlayerData &t) { damageTable(t.player(), u"pins"_s); },
         "1 favourites, 1 plays (0 of them with their measured speed), 0 builds chosen",
         {}},
        {"the pins table's columns renamed",
         [](PlayerData &t) {
             OtherProgram(t.player()).run(u"ALTER TABLE pins RENAME COLUMN emulator_path TO build"_s);
         },
         "1 favourites, 1 plays (0 of them with their measured speed), 2 builds chosen", both},
        {"the pins table gone", [](PlayerData &t) { OtherProgram(t.player()).run(u"DROP TABLE pins"_s); }, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        playOnce();
        {
            test::Stores db(folder());
            for (auto it = both.begin(); it != both.end(); ++it)
                ASSERT_TRUE(db.player.pinBuild(it.key(), it.value()));
        }
        c.trouble(*this);
        test::Stores db(folder());
        const std::optional<QString> notice = db.takeNotice();
        if (c.said) {
            ASSERT_TRUE(notice);
            EXPECT_TRUE(notice->contains(QString::fromLatin1(c.said))) << notice->toStdString();
        } else {
            EXPECT_FALSE(notice) << notice->toStdString();
        }
        EXPECT_EQ(db.player.pins(), c.carried);
        EXPECT_TRUE(db.player.record(kEmulator, u"pacman"_s).favourite);
        EXPECT_TRUE(db.player.pinBuild(u"pacman"_s, kEmulator)) << "a new choice is kept";
    }
}

// A play's measured speed goes with its play through a damaged file, as a set's own DOSBox settings
// do, and the notice counts both; a speed not as Kivrel writes it, or of a play that is gone, is not
// carried.
TEST_F(PlayerData, ThePlaysSpeedsAndTheSetsOwnDosBoxSettingsAreCarriedOverAndCounted)
{
    DosBoxTuning fixed;
    fixed.cycles = DosBoxTuning::Cycles::Fixed;
    fixed.fixedCycles = 35000;
    fixed.core = u"dynamic"_s;
    fixed.frameskip = 2;
    const PlaySpeed slow{0.5, kEmulator, {}, kStarted};
    const PlaySpeed full{0.98, kEmulator, fixed, kStarted.addDays(1)};
    {
        test::Stores db(folder());
        ASSERT_TRUE(db.player.markFavourite(kEmulator, u"pacman"_s, true));
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted, 60, slow));
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"dkong"_s, kStarted, 60)); // printed no rate
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"galaga"_s, kStarted.addDays(1), 60, full));
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"mspacman"_s, kStarted, 60, slow));
        ASSERT_TRUE(db.player.setTuning(kEmulator, u"galaga"_s, fixed));
    }
    {
        OtherProgram other(player());
        other.run(u"UPDATE speeds SET core = 'warp' WHERE play = (SELECT id FROM plays WHERE set_name = "
                  "'mspacman')"_s);
        // The ids the plays are carried under need not be the ones they had.
        other.run(u"UPDATE plays SET id = id + 100"_s);
        other.run(u"UPDATE speeds SET play = play + 100"_s);
        other.run(u"INSERT INTO speeds VALUES (999, 0.7, 'max', 'auto', -1)"_s); // of no play
    }
    damageTable(player(), u"pins"_s);
    test::Stores db(folder());
    EXPECT_EQ(db.player.state(), StoreState::Rebuilt);
    const std::optional<QString> notice = db.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(u"1 favourites, 4 plays (2 of them with their measured speed), 0 builds chosen for "
                                 "games and 1 games' own DOSBox settings."_s))
        << notice->toStdString();
    const QHash<QString, PlayerRecord> records = db.player.records(kEmulator);
    EXPECT_EQ(records.value(u"pacman"_s).speed, slow);
    EXPECT_EQ(records.value(u"galaga"_s).speed, full);
    EXPECT_EQ(records.value(u"dkong"_s).timesPlayed, 1);
    EXPECT_FALSE(records.value(u"dkong"_s).speed);
    EXPECT_FALSE(records.value(u"mspacman"_s).speed) << "a speed with a core DOSBox does not have";
    EXPECT_EQ(db.player.tunings(kEmulator), (QHash<QString, DosBoxTuning>{{u"galaga"_s, fixed}}));
    EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(2), 60, full));
    EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s).speed, (PlaySpeed{0.98, kEmulator, fixed, kStarted.addDays(2)}))
        << "a new play's speed is its own";
}

// Another program holds the player's file: the change is said, with what it was, kept, and
// written with the next change once the file is free; nothing is lost.
TEST_F(PlayerData, AChangeTheFileRefusesIsSaidKeptAndWrittenLater)
{
    playOnce();
    test::Stores db(folder());
    {
        OtherProgram holder(player());
        holder.run(u"BEGIN EXCLUSIVE"_s);
        holder.run(u"INSERT INTO meta (key, value) VALUES ('holder', 'x')"_s);
        EXPECT_FALSE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
        const std::optional<QString> notice = db.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(u"\"galaga\""_s)) << notice->toStdString();
        EXPECT_TRUE(notice->contains(u"another program holds the file"_s)) << notice->toStdString();
        EXPECT_EQ(db.player.waitingChanges(), 1);
        holder.run(u"ROLLBACK"_s);
    }
    EXPECT_TRUE(db.player.recordPlay(kEmulator, u"galaga"_s, kStarted, 5));
    EXPECT_EQ(db.player.waitingChanges(), 0);
    EXPECT_FALSE(db.takeNotice());
    EXPECT_EQ(db.player.record(kEmulator, u"galaga"_s), (PlayerRecord{true, 1, 5, kStarted}));
}

// The player's file cannot be written at the start: what it holds is shown all the same, the
// session's changes wait in memory and go into the file once it can be written again.
TEST_F(PlayerData, APlayersFileThatCannotBeWrittenAtTheStartIsReadAndWrittenLater)
{
    playOnce();
    {
        auto readOnly = std::make_unique<test::ReadOnlyFolder>(player());
        test::Stores db(folder());
        if (db.player.state() != StoreState::Unavailable)
            GTEST_SKIP() << "this system writes to a read-only file";
        const std::optional<QString> notice = db.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(u"cannot be written"_s)) << notice->toStdString();
        EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), played()) << "read from the file";
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
        EXPECT_TRUE(db.player.recordPlay(kEmulator, u"pacman"_s, kStarted.addDays(1), 10));
        EXPECT_EQ(db.player.waitingChanges(), 2);
        EXPECT_FALSE(db.takeNotice()) << "said once, at the start";
        readOnly.reset(); // writable again before the session ends: the changes are written at its end
    }
    test::Stores db(folder());
    EXPECT_EQ(db.player.state(), StoreState::Ready);
    EXPECT_TRUE(db.player.record(kEmulator, u"galaga"_s).favourite);
    EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s), (PlayerRecord{true, 2, 100, kStarted.addDays(1)}));
}

// Tables that do not match the file's version: a missing one is made again; one changed means a
// damaged file, begun again with what can be read; what is in the file's place is named.
TEST_F(PlayerData, APlayersFileWithTablesNotAsKivrelMadeThem)
{
    playOnce();
    OtherProgram(player()).run(u"DROP TABLE favourites"_s);
    {
        test::Stores db(folder());
        EXPECT_EQ(db.player.state(), StoreState::Ready);
        EXPECT_FALSE(db.takeNotice());
        EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
        EXPECT_EQ(db.player.record(kEmulator, u"pacman"_s).timesPlayed, 1) << "the plays stay";
        EXPECT_TRUE(db.player.record(kEmulator, u"galaga"_s).favourite);
    }
    OtherProgram(player()).run(u"ALTER TABLE plays RENAME COLUMN seconds TO length"_s);
    {
        test::Stores db(folder());
        EXPECT_EQ(db.player.state(), StoreState::Rebuilt);
        ASSERT_TRUE(db.takeNotice());
        EXPECT_TRUE(db.player.record(kEmulator, u"galaga"_s).favourite) << "carried over";
    }
    QDir(folder()).removeRecursively();
    QDir().mkpath(player());
    test::Stores db(folder());
    EXPECT_EQ(db.player.state(), StoreState::Unavailable);
    const std::optional<QString> notice = db.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(u"not an ordinary file"_s)) << notice->toStdString();
    EXPECT_TRUE(db.player.markFavourite(kEmulator, u"galaga"_s, true));
    EXPECT_TRUE(db.player.record(kEmulator, u"galaga"_s).favourite);
}

// Two Kivrels at once on the same files: each writes, each sees the other's writes.
TEST_F(PlayerData, TwoKivrelsShareTheFiles)
{
    test::Stores first(folder());
    test::Stores second(folder());
    for (int i = 0; i < 20; ++i) {
        test::Stores &db = i % 2 ? second : first;
        ASSERT_TRUE(db.player.markFavourite(kEmulator, u"set%1"_s.arg(i), true)) << i;
        ASSERT_TRUE(db.player.recordPlay(kEmulator, u"set%1"_s.arg(i), kStarted, i)) << i;
    }
    ASSERT_TRUE(second.cache.storeInformation(kBuild, oneGame(), kStarted));
    EXPECT_TRUE(first.cache.loadInformation(kBuild));
    EXPECT_EQ(first.player.records(kEmulator).size(), 20);
    EXPECT_EQ(second.player.records(kEmulator).size(), 20);
    EXPECT_FALSE(first.takeNotice());
    EXPECT_FALSE(second.takeNotice());
}

// A Kivrel killed in the middle of writing: every change it finished is there at the next start,
// and the files are whole.
TEST_F(PlayerData, AWriteCutShortBySigkillLosesNothingFinished)
{
    QDir().mkpath(folder());
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The writer: marks and plays, one by one, saying after each that it is written.
        ::close(report[0]);
        test::Stores db(folder());
        for (int i = 0;; ++i) {
            const bool marked = db.player.markFavourite(kEmulator, u"set%1"_s.arg(i), true);
            const bool played = db.player.recordPlay(kEmulator, u"set%1"_s.arg(i), kStarted, i);
            if (i % 50 == 0)
                db.cache.storeInformation(kBuild, oneGame(), kStarted);
            const char done = marked && played ? '+' : '-';
            if (::write(report[1], &done, 1) != 1)
                ::_exit(1);
        }
    }
    ::close(report[1]);
    int written = 0;
    char done = 0;
    while (written < 200 && ::read(report[0], &done, 1) == 1) {
        ASSERT_EQ(done, '+');
        ++written;
    }
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    test::Stores db(folder());
    EXPECT_FALSE(db.takeNotice());
    EXPECT_EQ(db.player.state(), StoreState::Ready);
    EXPECT_EQ(db.cache.state(), StoreState::Ready);
    const QHash<QString, PlayerRecord> records = db.player.records(kEmulator);
    EXPECT_GE(records.size(), written);
    for (int i = 0; i < written; ++i)
        EXPECT_EQ(records.value(u"set%1"_s.arg(i)), (PlayerRecord{true, 1, i, kStarted})) << i;
    EXPECT_TRUE(db.cache.loadInformation(kBuild));
    OtherProgram check(player());
    EXPECT_EQ(check.value(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}
