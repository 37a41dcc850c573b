/*
 * Keeps the player's favourites, plays, measured speeds, pins and DOSBox settings in an SQLite
 * file, or in a database in memory when that file cannot be used. open() comes first and decides
 * between the two, filling the one in use from an old cache, a damaged file moved aside or the
 * refused file itself. A change becomes a Change that writeChange hands to applyChange; what the
 * file refuses waits in m_waiting, to go ahead of the next change or be tried a last time by the
 * destructor. Damage met on the way is noted in m_damaged, and settle() rebuilds the file
 * afterwards. Messages for the player gather in m_notices until takeNotice() hands them over.
 */
#include "catalogue/playerstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Used for m_file and for the second StoreFile in writeWaitingChanges, so both open the file by
// one description. The column orders here are also the fallback positions in carryOver (plays has
// its id at 0, so its emulator_path is at 1): a reordered column has to be changed in both places.
StoreFile::Schema playerSchema()
{
    return {u":/schema/player"_s,
            PlayerStore::kSchemaVersion,
            {
                {u"meta"_s, u"key, value"_s},
                {u"favourites"_s, u"emulator_path, set_name, added"_s},
                {u"plays"_s, u"id, emulator_path, set_name, started, seconds"_s},
                {u"pins"_s, u"set_name, emulator_path"_s},
                {u"speeds"_s, u"play, share, cycles, core, frameskip"_s},
                {u"tunings"_s, u"emulator_path, set_name, cycles, core, frameskip"_s},
            },
            true,
            true};
}

// A column to carry over: its name, and where Kivrel's table has it, for a table whose column has
// another name now.
struct Column {
    QString name;
    // Counted from 0, and used only when no column has the name.
    int position;
    bool real = false; // a number with a fraction, else a whole one (for a column after the texts)
};

// The rows of a table of another file, read one by one, so that what comes before a damaged page
// is kept; each column by its name, else by its place. Rows whose values are not of their kind
// (text where a number belongs, nothing where a name belongs) are left out.
std::vector<QVariantList> readRows(QSqlDatabase &db, const QString &table, const std::vector<Column> &columns,
                                   int texts)
{
    std::vector<QVariantList> rows;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    // A table that is not there gives no rows and no error, so a file from before a table was
    // added is still read for its others.
    if (!read.exec(u"SELECT * FROM %1"_s.arg(table)))
        return rows;
    const QSqlRecord record = read.record();
    std::vector<int> at;
    for (const Column &column : columns) {
        int index = record.indexOf(column.name);
        // A table too short for the fallback position gives no rows at all, rather than rows with
        // a column missing.
        if (index < 0)
            index = column.position < record.count() ? column.position : -1;
        if (index < 0)
            return rows;
        // The table's index for each column asked for: the rows come back in the order of
        // "columns", not in the table's.
        at.push_back(index);
    }
    // next() is false at the end and on a read error alike, so an error only ends the list and the
    // rows already read are returned.
    while (read.next()) {
        QVariantList row;
        bool whole = true;
        for (std::size_t i = 0; i < at.size() && whole; ++i) {
            const QVariant value = read.value(at[i]);
            if (int(i) < texts) {
                // The first "texts" columns are names and other texts: NULL and the empty text
                // both drop the row.
                whole = !value.isNull() && !value.toString().isEmpty();
                row << value.toString();
            } else if (columns[i].real) {
                const double number = value.toString().toDouble(&whole);
                // Infinity parses as a number, so it is turned away separately.
                whole = whole && std::isfinite(number);
                row << number;
            } else {
                // Parsed from its text to learn whether it is a whole number at all: NULL becomes
                // an empty text, which does not parse, and the row is dropped instead of being
                // read as 0.
                value.toString().toLongLong(&whole);
                row << value.toLongLong();
            }
        }
        if (whole)
            rows.push_back(std::move(row));
    }
    return rows;
}

// The first version of the cache that holds no favourites and plays.
constexpr int kCacheWithoutPlayers = 2;

} // namespace

// Only names the file; open() makes the folder and chooses between the file and memory.
PlayerStore::PlayerStore(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_file(QDir(folder).filePath(u"player.sqlite"_s), playerSchema())
{
}

PlayerStore::~PlayerStore()
{
    // The last try for changes still waiting. The result has nowhere to go: what the file refuses
    // here ends with this object.
    writeWaitingChanges();
}

// Ok, and a damage that rebuild() could mend, return from within the switch with the file in use.
// The cases that break out of it go on to the database in memory, which is then filled with what
// can be read.
void PlayerStore::open()
{
    if (!QDir().mkpath(m_folder)) {
        say(QCoreApplication::translate(
                "PlayerStore",
                "Kivrel's file of your favourites and plays cannot be kept: the folder \"%1\" cannot be made. Your "
                "favourites and plays of this session are kept until Kivrel ends.")
                .arg(QDir::toNativeSeparators(m_folder)));
        m_state = StoreState::Unavailable;
        // m_retryFile is not set here, so writeWaitingChanges will not try the file again later in
        // the session.
        m_file.openInMemory();
        return;
    }
    const QString file = QDir::toNativeSeparators(m_file.path());
    // A cache of the first schema held the favourites and plays: they are taken over (carried so
    // that doing it twice adds nothing) before the cache's upgrade lets go of them.
    const QString cache = QDir(m_folder).filePath(u"kivrel.sqlite"_s);
    // Asked before openFile, so that it tells whether there was a file with contents to copy into
    // memory.
    bool readFile = QFileInfo::exists(m_file.path());
    switch (m_file.openFile()) {
    case StoreFile::Opened::Ok: carryOverFile(cache, kCacheWithoutPlayers); return;
    case StoreFile::Opened::Damaged:
        if (rebuild()) {
            carryOverFile(cache, kCacheWithoutPlayers);
            return;
        }
        // rebuild() has failed: the damaged file is not read into memory either.
        readFile = false;
        break;
    case StoreFile::Opened::Unwritable:
        // Only a file that cannot be written for now is tried again; for the other refusals the
        // changes stay in memory.
        m_retryFile = true;
        say(QCoreApplication::translate("PlayerStore", "Kivrel's file of your favourites and plays \"%1\" cannot be "
                                                       "written (it is read-only, or another program "
                                                       "holds it). What it holds is shown; your changes are kept until "
                                                       "Kivrel ends, and written to it as soon as "
                                                       "it can be written again.")
                .arg(file));
        break;
    case StoreFile::Opened::Newer:
        say(QCoreApplication::translate("PlayerStore", "Kivrel's file of your favourites and plays \"%1\" was made by "
                                                       "a newer Kivrel and is left as it is. What "
                                                       "it holds is shown; your changes are kept until Kivrel ends.")
                .arg(file));
        break;
    case StoreFile::Opened::NotAFile:
        readFile = false;
        say(QCoreApplication::translate(
                "PlayerStore",
                "Kivrel's file of your favourites and plays \"%1\" cannot be used: it is not an ordinary file. Your "
                "favourites and plays of this session are kept until Kivrel ends.")
                .arg(file));
        break;
    }
    m_state = StoreState::Unavailable;
    m_file.openInMemory();
    // The file goes in before the cache: the carrying over never replaces a row that is there, so
    // where both have a pin for a set, the file's holds.
    if (readFile)
        carryOverFile(m_file.path());
    carryOverFile(cache, kCacheWithoutPlayers);
}

// Moves the damaged file aside, begins a new one in its place and carries over what can be read of
// the old. When it returns false it has only left a message: open() and settle() then turn to
// memory themselves.
bool PlayerStore::rebuild()
{
    const QString file = QDir::toNativeSeparators(m_file.path());
    const std::optional<QString> aside = m_file.moveAside();
    if (aside && m_file.openFile() == StoreFile::Opened::Ok) {
        const Carried carried = carryOverFile(*aside);
        m_state = StoreState::Rebuilt;
        // translate() puts the count in place of %Ln and picks the plural form. The text reaches
        // it as a parameter, so QT_TRANSLATE_N_NOOP marks the literals below for the translation
        // tools.
        const auto counted = [](const char *text, qsizetype n) {
            return QCoreApplication::translate("PlayerStore", text, nullptr, int(n));
        };
        // The seven values are filled in by one arg() call, so a "%3" within a path is not taken
        // for a place to fill.
        say(QCoreApplication::translate("PlayerStore",
                                        "Kivrel's file of your favourites and plays \"%1\" was damaged. It was "
                                        "moved aside as \"%2\" and a new one begun with what could still be "
                                        "read of it: %3, %4 (%5), %6 and %7.")
                .arg(file, QDir::toNativeSeparators(*aside),
                     counted(QT_TRANSLATE_N_NOOP("PlayerStore", "%Ln favourites"), carried.favourites),
                     counted(QT_TRANSLATE_N_NOOP("PlayerStore", "%Ln plays"), carried.plays),
                     counted(QT_TRANSLATE_N_NOOP("PlayerStore", "%Ln of them with their measured speed"),
                             carried.speeds),
                     counted(QT_TRANSLATE_N_NOOP("PlayerStore", "%Ln builds chosen for games"), carried.pins),
                     counted(QT_TRANSLATE_N_NOOP("PlayerStore", "%Ln games' own DOSBox settings"), carried.tunings)));
        return true;
    }
    say(QCoreApplication::translate(
            "PlayerStore",
            "Kivrel's file of your favourites and plays \"%1\" is damaged and cannot be replaced. Your favourites and "
            "plays of this session are kept until Kivrel ends.")
            .arg(file));
    return false;
}

// Copies the rows of an attached database into the main one and counts those that were new. Rows
// already there are kept as they are, so carrying the same source over twice adds nothing the
// second time.
PlayerStore::Carried PlayerStore::carryOver(const QString &sourceSchema)
{
    // Read first, written afterwards: an error reading a damaged file can end the transaction it
    // happened in.
    QSqlDatabase db = m_file.database();
    const std::vector<QVariantList> favourites = readRows(
        db, sourceSchema + u".favourites"_s, {{u"emulator_path"_s, 0}, {u"set_name"_s, 1}, {u"added"_s, 2}}, 2);
    // The id is asked for last, so that values 0 to 3 of a row line up with the four columns the
    // INSERT below writes; row[4] then leads to the play's speed.
    const std::vector<QVariantList> plays =
        readRows(db, sourceSchema + u".plays"_s,
                 {{u"emulator_path"_s, 1}, {u"set_name"_s, 2}, {u"started"_s, 3}, {u"seconds"_s, 4}, {u"id"_s, 0}}, 2);
    const std::vector<QVariantList> pins =
        readRows(db, sourceSchema + u".pins"_s, {{u"set_name"_s, 0}, {u"emulator_path"_s, 1}}, 2);
    // Cycles and core are texts too, hence 4; only the frameskip is read as a number.
    const std::vector<QVariantList> tunings = readRows(
        db, sourceSchema + u".tunings"_s,
        {{u"emulator_path"_s, 0}, {u"set_name"_s, 1}, {u"cycles"_s, 2}, {u"core"_s, 3}, {u"frameskip"_s, 4}}, 4);
    // The two texts have to come first for readRows, so a row here is cycles, core, play, share,
    // frameskip, which is not the table's order. The indexes into these rows below depend on it.
    std::vector<QVariantList> speeds =
        readRows(db, sourceSchema + u".speeds"_s,
                 {{u"cycles"_s, 2}, {u"core"_s, 3}, {u"play"_s, 0}, {u"share"_s, 1, true}, {u"frameskip"_s, 4}}, 2);
    // A speed as Kivrel writes it, by the play it was measured in.
    QHash<qint64, const QVariantList *> speedOfPlay;
    // The hash points into "speeds", which must therefore stay unchanged until the plays are
    // written.
    for (const QVariantList &row : speeds) {
        // A speed without a share above 0, or with settings tuningFrom does not accept, is left
        // out; its play is still carried over.
        if (row[3].toDouble() > 0 && tuningFrom(row[0].toString(), row[1].toString(), row[4].toInt()))
            speedOfPlay.insert(row[2].toLongLong(), &row);
    }
    Carried carried;
    if (favourites.empty() && plays.empty() && pins.empty() && tunings.empty())
        return carried; // a speed is carried with its play
    db.transaction();
    {
        // The block ends the queries before the commit.
        QSqlQuery write(db);
        // The attached file has tables of the same names, so the ones written to are named with
        // "main.".
        write.prepare(u"INSERT OR IGNORE INTO main.favourites (emulator_path, set_name, added) VALUES (?, ?, ?)"_s);
        for (const QVariantList &row : favourites) {
            for (int i = 0; i < 3; ++i)
                write.bindValue(i, row[i]);
            // A row that was already there is ignored with no row affected and is not counted. A
            // row that fails is passed over and the rest go on.
            if (write.exec() && write.numRowsAffected() > 0)
                ++carried.favourites;
        }
        // A play is the same play when its set, start and length are: carried over once.
        write.prepare(u"INSERT INTO main.plays (emulator_path, set_name, started, seconds) SELECT ?, ?, ?, ? WHERE NOT "
                      "EXISTS (SELECT 1 FROM main.plays WHERE emulator_path = ? AND set_name = ? AND started = ? AND "
                      "seconds = ?)"_s);
        // Its speed goes with it, under the id the play has here (a play already here keeps a speed
        // it has).
        QSqlQuery same(db);
        same.prepare(u"SELECT id FROM main.plays WHERE emulator_path = ? AND set_name = ? AND started = ? AND "
                     "seconds = ? ORDER BY id LIMIT 1"_s);
        QSqlQuery speed(db);
        speed.prepare(u"INSERT OR IGNORE INTO main.speeds (play, share, cycles, core, frameskip) VALUES (?, ?, ?, ?, "
                      "?)"_s);
        for (const QVariantList &row : plays) {
            // The four values are bound twice, for the row to insert and for the comparison: the
            // set name, for one, goes to places 1 and 5.
            for (int i = 0; i < 4; ++i) {
                write.bindValue(i, row[i]);
                write.bindValue(i + 4, row[i]);
            }
            if (!write.exec())
                continue;
            QVariant id;
            // Either way "id" becomes the play's id in this file: the new row's, or that of the
            // equal play already here, the lowest when there are several.
            if (write.numRowsAffected() > 0) {
                ++carried.plays;
                id = write.lastInsertId();
            } else {
                for (int i = 0; i < 4; ++i)
                    same.bindValue(i, row[i]);
                if (same.exec() && same.next())
                    id = same.value(0);
                same.finish();
            }
            // Looked up by the id the play had in its source. A play with id 7 there that becomes
            // 12 here has the speed of play 7 written under 12.
            const QVariantList *measured = speedOfPlay.value(row[4].toLongLong());
            if (!measured || !id.isValid())
                continue;
            // From the order of the speed rows back into that of the table: share is [3], cycles
            // [0], core [1].
            speed.bindValue(0, id);
            speed.bindValue(1, (*measured)[3]);
            speed.bindValue(2, (*measured)[0]);
            speed.bindValue(3, (*measured)[1]);
            speed.bindValue(4, (*measured)[4]);
            if (speed.exec() && speed.numRowsAffected() > 0)
                ++carried.speeds;
        }
        // A choice of build the file has already made for a set holds.
        write.prepare(u"INSERT OR IGNORE INTO main.pins (set_name, emulator_path) VALUES (?, ?)"_s);
        for (const QVariantList &row : pins) {
            write.bindValue(0, row[0]);
            write.bindValue(1, row[1]);
            if (write.exec() && write.numRowsAffected() > 0)
                ++carried.pins;
        }
        // A set's own DOSBox settings, when they are settings Kivrel can give.
        write.prepare(u"INSERT OR IGNORE INTO main.tunings (emulator_path, set_name, cycles, core, frameskip) VALUES "
                      "(?, ?, ?, ?, ?)"_s);
        for (const QVariantList &row : tunings) {
            if (!tuningFrom(row[2].toString(), row[3].toString(), row[4].toInt()))
                continue;
            for (int i = 0; i < 5; ++i)
                write.bindValue(i, row[i]);
            if (write.exec() && write.numRowsAffected() > 0)
                ++carried.tunings;
        }
    }
    // Without the commit nothing was carried over, so the counts made on the way are dropped.
    if (!db.commit())
        return {};
    return carried;
}

// Attaches the file as "carried", copies its rows with carryOver and detaches it. A belowVersion
// above 0 limits this to older files: with 2, a file of version 1 is carried over and one of
// version 2 is left alone; 0 sets no limit.
PlayerStore::Carried PlayerStore::carryOverFile(const QString &path, int belowVersion)
{
    // Read only, never changed: as it is (its log included), else as it lies on the disk.
    if (!QFileInfo(path).isFile())
        return {};
    // With mode=ro SQLite may need the log's companion files beside the database, which a folder
    // that cannot be written may not allow. immutable=1 does without them and without locks, but
    // misses what is still only in the log, so it comes second.
    for (const QString &options : {u"mode=ro"_s, u"immutable=1"_s}) {
        if (!m_file.exec(u"ATTACH DATABASE %1 AS carried"_s.arg(StoreFile::quotedUri(path, options))))
            continue;
        int version = 0;
        {
            // SQLite does not detach a database that a statement is still reading, so the query
            // ends with this block, and by finish() where the detaching happens inside it.
            QSqlQuery q(m_file.database());
            if (!q.exec(u"PRAGMA carried.user_version"_s) || !q.next()) {
                q.finish();
                m_file.exec(u"DETACH DATABASE carried"_s);
                continue;
            }
            version = q.value(0).toInt();
        }
        if (belowVersion > 0 && version >= belowVersion) {
            m_file.exec(u"DETACH DATABASE carried"_s);
            return {};
        }
        // Once the version could be read, this attempt is the final one, even if no row comes out
        // of it.
        const Carried carried = carryOver(u"carried"_s);
        m_file.exec(u"DETACH DATABASE carried"_s);
        return carried;
    }
    return {};
}

// Writes one change to the database given, which may be m_file's or the one writeWaitingChanges
// opens for a moment. It neither queues nor reports anything: on failure the caller has the error
// and decides.
bool PlayerStore::applyChange(QSqlDatabase &db, const Change &change, QSqlError &error)
{
    QSqlQuery q(db);
    switch (change.kind) {
    case Change::Mark:
        // Marking a set that is marked already keeps the time it was first added.
        q.prepare(u"INSERT OR IGNORE INTO favourites (emulator_path, set_name, added) VALUES (?, ?, ?)"_s);
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        q.addBindValue(change.when);
        break;
    case Change::Unmark:
        q.prepare(u"DELETE FROM favourites WHERE emulator_path = ? AND set_name = ?"_s);
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        break;
    case Change::Play:
        q.prepare(u"INSERT INTO plays (emulator_path, set_name, started, seconds) VALUES (?, ?, ?, ?)"_s);
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        q.addBindValue(change.when);
        // A negative length, as a clock set back during play can give, is stored as 0: -5 seconds
        // would otherwise lower the set's total.
        q.addBindValue(std::max<qint64>(change.seconds, 0));
        if (change.speed) {
            // The play and its speed go in together or not at all: a play written without its speed
            // would be written again with it when the change is tried again.
            QSqlQuery savepoint(db);
            // A savepoint rather than a transaction, because applyWaiting calls this inside one of
            // its own, where SQLite allows no second. Called outside a transaction, the savepoint
            // acts as one.
            if (!savepoint.exec(u"SAVEPOINT play"_s)) {
                error = savepoint.lastError();
                return false;
            }
            // ROLLBACK TO undoes the writes but leaves the savepoint open; only the RELEASE after
            // it ends it.
            const auto undo = [&savepoint, &q, &error] {
                error = q.lastError();
                savepoint.exec(u"ROLLBACK TO play"_s);
                savepoint.exec(u"RELEASE play"_s);
                return false;
            };
            if (!q.exec())
                return undo();
            // Taken before q is prepared again for the speed, which lets go of the result of the
            // first INSERT.
            const QVariant play = q.lastInsertId();
            q.prepare(u"INSERT OR REPLACE INTO speeds (play, share, cycles, core, frameskip) VALUES (?, ?, ?, ?, ?)"_s);
            q.addBindValue(play);
            q.addBindValue(change.speed->share);
            q.addBindValue(cyclesText(change.speed->tuning));
            q.addBindValue(change.speed->tuning.core);
            q.addBindValue(change.speed->tuning.frameskip);
            if (!q.exec())
                return undo();
            if (!savepoint.exec(u"RELEASE play"_s)) {
                error = savepoint.lastError();
                return false;
            }
            return true;
        }
        break;
    case Change::Tune:
        // Default settings are stored as no row at all, so a set without a row and a set put back
        // to the default read the same.
        if (change.tuning.isDefault()) {
            q.prepare(u"DELETE FROM tunings WHERE emulator_path = ? AND set_name = ?"_s);
            q.addBindValue(change.emulatorPath);
            q.addBindValue(change.set);
        } else {
            q.prepare(
                u"INSERT OR REPLACE INTO tunings (emulator_path, set_name, cycles, core, frameskip) VALUES (?, ?, "
                "?, ?, ?)"_s);
            q.addBindValue(change.emulatorPath);
            q.addBindValue(change.set);
            q.addBindValue(cyclesText(change.tuning));
            q.addBindValue(change.tuning.core);
            q.addBindValue(change.tuning.frameskip);
        }
        break;
    case Change::Pin:
        // An empty path is how letting go of a pin arrives here.
        if (change.emulatorPath.isEmpty()) {
            q.prepare(u"DELETE FROM pins WHERE set_name = ?"_s);
            q.addBindValue(change.set);
        } else {
            q.prepare(u"INSERT OR REPLACE INTO pins (set_name, emulator_path) VALUES (?, ?)"_s);
            q.addBindValue(change.set);
            q.addBindValue(change.emulatorPath);
        }
        break;
    }
    // The single statement prepared above runs here; a play with a speed has already returned.
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

// Writes the waiting changes in the order they were made, all in one transaction: if one fails,
// none of them is kept. m_waiting is left as it is, so the caller clears it only after success.
bool PlayerStore::applyWaiting(QSqlDatabase db)
{
    if (!db.transaction())
        return false;
    QSqlError error;
    for (const Change &change : m_waiting) {
        if (!applyChange(db, change, error)) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// True when no change is left waiting. With the file in use they are written to it; with the
// database in memory, only if the file was refused as unwritable at the start.
bool PlayerStore::writeWaitingChanges()
{
    if (m_waiting.empty())
        return true;
    if (!m_file.inMemory()) {
        if (!applyWaiting(m_file.database()))
            return false;
        m_waiting.clear();
        return true;
    }
    if (!m_retryFile)
        return false;
    // The file refused at the start: when it takes them now, the changes are written there and the
    // file takes the place of the copy in memory.
    {
        // A StoreFile of its own, so that m_file goes on serving from memory if the file still
        // refuses. The block ends its use before m_file opens the same file below.
        StoreFile file(m_file.path(), playerSchema());
        if (file.openFile() != StoreFile::Opened::Ok || !applyWaiting(file.database()))
            return false;
    }
    // Cleared as soon as the file has them: nothing in applyChange stops a play from being
    // inserted twice, so a second writing would count it double.
    m_waiting.clear();
    m_retryFile = false;
    if (m_file.openFile() == StoreFile::Opened::Ok) {
        m_state = StoreState::Ready;
    } else {
        // The changes are in the file by now, so the new database in memory is filled from it and
        // has them too.
        m_file.openInMemory();
        carryOverFile(m_file.path());
    }
    return true;
}

// Writes a change now or queues it. True means it is in the database in use, which may be the one
// in memory; false means it waits in m_waiting.
bool PlayerStore::writeChange(const Change &change)
{
    // Made before the queries and so destroyed after them, whichever return is taken.
    const SettleOnReturn settle(*this);
    // Earlier changes go first, since the order counts: a mark that waits and is written after its
    // own unmarking would leave the set marked.
    const bool earlierWaiting = !writeWaitingChanges();
    QSqlError error;
    // In memory the change is applied even while others wait for the file, because those were
    // applied to memory when they were made. With the file in use it has to queue behind them.
    if (!earlierWaiting || m_file.inMemory()) {
        QSqlDatabase db = m_file.database();
        if (applyChange(db, change, error)) {
            if (m_file.inMemory() && m_retryFile)
                m_waiting.push_back(change); // shown from memory, and waits for the file
            return true;
        }
        // No message here, since rebuild() words its own about the damage.
        if (!m_file.inMemory() && StoreFile::isDamage(error)) {
            // Damaged while in use: begun again with what can be read, and the change waits for it.
            m_damaged = true;
            m_waiting.push_back(change);
            return false;
        }
    } else {
        // The change was not tried at all, so there is no database error to show and this text
        // stands in its place.
        error = QSqlError(QString(), QCoreApplication::translate("PlayerStore", "earlier changes are still waiting"));
    }
    m_waiting.push_back(change);
    QString what;
    switch (change.kind) {
    case Change::Mark:
        what = QCoreApplication::translate("PlayerStore", "your favourite mark on \"%1\"").arg(change.set);
        break;
    case Change::Unmark:
        what = QCoreApplication::translate("PlayerStore", "taking the favourite mark off \"%1\"").arg(change.set);
        break;
    case Change::Play: what = QCoreApplication::translate("PlayerStore", "your play of \"%1\"").arg(change.set); break;
    case Change::Pin:
        what = QCoreApplication::translate("PlayerStore", "the build you chose for \"%1\"").arg(change.set);
        break;
    case Change::Tune:
        what = QCoreApplication::translate("PlayerStore", "the DOSBox settings you gave \"%1\"").arg(change.set);
        break;
    }
    say(QCoreApplication::translate(
            "PlayerStore",
            "Kivrel could not write %1 to \"%2\" (%3). It is kept and written with your next change or when Kivrel "
            "ends; if the file still refuses then, it is lost when Kivrel ends.")
            .arg(what, QDir::toNativeSeparators(m_file.path()), StoreFile::writeFailure(error)));
    return false;
}

// The time of marking is the present one, in whole seconds since 1970 (UTC); unmarking does not
// use it.
bool PlayerStore::markFavourite(const QString &emulatorPath, const QString &set, bool favourite)
{
    return writeChange(
        {favourite ? Change::Mark : Change::Unmark, emulatorPath, set, QDateTime::currentSecsSinceEpoch(), 0});
}

// The start is stored in seconds since 1970, so a later change of time zone does not move it.
bool PlayerStore::recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds,
                             const std::optional<PlaySpeed> &speed)
{
    return writeChange({Change::Play, emulatorPath, set, started.toSecsSinceEpoch(), seconds, speed});
}

bool PlayerStore::setTuning(const QString &emulatorPath, const QString &set, const DosBoxTuning &tuning)
{
    return writeChange({Change::Tune, emulatorPath, set, 0, 0, std::nullopt, tuning});
}

// Takes the set first, whereas Change has the path first: both are strings, so the compiler would
// not notice a swap.
bool PlayerStore::pinBuild(const QString &set, const QString &emulatorPath)
{
    return writeChange({Change::Pin, emulatorPath, set, 0, 0});
}

// Returns false in every case, so that a reading method can end with "return failed(...)". It only
// notes the damage: the caller's query is still open on the file, which therefore cannot be
// replaced yet.
bool PlayerStore::failed(const QSqlError &error)
{
    if (!m_file.inMemory() && StoreFile::isDamage(error))
        m_damaged = true;
    return false;
}

// Does the rebuilding that failed() and writeChange have only asked for, once the work on the file
// is over.
void PlayerStore::settle()
{
    // The flag is taken down before the work begins, so one damage leads to one rebuilding.
    if (!std::exchange(m_damaged, false))
        return;
    // Ends a transaction the failure may have left open, before the file is moved aside.
    m_file.database().rollback();
    if (!rebuild()) {
        m_state = StoreState::Unavailable;
        m_file.openInMemory();
    }
}

// The same text is kept once, so several changes failing alike do not repeat it to the player.
void PlayerStore::say(const QString &text)
{
    if (!m_notices.contains(text))
        m_notices << text;
}

// Hands over the messages gathered, with a blank line between them, and forgets them; empty when
// there are none. A text handed over can be said again later.
QString PlayerStore::takeNotice()
{
    return std::exchange(m_notices, {}).join(u"\n\n"_s);
}

QHash<QString, QString> PlayerStore::pins()
{
    const SettleOnReturn settle(*this);
    QHash<QString, QString> pins;
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT set_name, emulator_path FROM pins"_s)) {
        failed(q.lastError());
        return pins;
    }
    while (q.next())
        pins.insert(q.value(0).toString(), q.value(1).toString());
    return pins;
}

// Puts a set's record together from three readings: its mark, its plays, its speed. A set found by
// any of them gets an entry, and the parts not found keep their defaults. If a reading fails, what
// came before it is returned.
QHash<QString, PlayerRecord> PlayerStore::records(const QString &emulatorPath)
{
    const SettleOnReturn settle(*this);
    QHash<QString, PlayerRecord> records;
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    q.prepare(u"SELECT set_name FROM favourites WHERE emulator_path = ?"_s);
    q.addBindValue(emulatorPath);
    if (!q.exec()) {
        failed(q.lastError());
        return records;
    }
    while (q.next())
        records[q.value(0).toString()].favourite = true;
    q.prepare(u"SELECT set_name, count(*), total(seconds), max(started) FROM plays WHERE emulator_path = ? GROUP "
              "BY set_name"_s);
    q.addBindValue(emulatorPath);
    if (!q.exec()) {
        failed(q.lastError());
        return records;
    }
    while (q.next()) {
        PlayerRecord &r = records[q.value(0).toString()];
        r.timesPlayed = q.value(1).toLongLong();
        r.totalSeconds = qint64(q.value(2).toDouble());
        r.lastPlayed = QDateTime::fromSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    }
    // An empty set name asks for the speeds of all sets. The result is not needed: without speeds
    // the records are still good.
    readSpeeds(emulatorPath, {}, records);
    return records;
}

// Adds speeds to "records", for one set or, with an empty name, for all sets of the build. False
// when the query fails.
bool PlayerStore::readSpeeds(const QString &emulatorPath, const QString &set, QHash<QString, PlayerRecord> &records)
{
    // Each set's last play that measured its speed.
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    // The inner SELECT finds the latest play among those with a speed. With plays started at 100
    // and 200 that were measured and one at 300 that was not, the speed of the play at 200 is
    // taken; at equal starts the higher id decides.
    q.prepare(u"SELECT p.set_name, s.share, s.cycles, s.core, s.frameskip, p.started FROM speeds s JOIN plays p ON "
              "p.id = s.play WHERE p.emulator_path = ? AND (? = '' OR p.set_name = ?) AND p.id = (SELECT p2.id FROM "
              "plays p2 JOIN speeds s2 ON s2.play = p2.id WHERE p2.emulator_path = p.emulator_path AND p2.set_name = "
              "p.set_name ORDER BY p2.started DESC, p2.id DESC LIMIT 1)"_s);
    const QString one = set.isEmpty() ? u""_s : set; // never NULL, which equals nothing
    q.addBindValue(emulatorPath);
    q.addBindValue(one);
    q.addBindValue(one);
    if (!q.exec())
        return failed(q.lastError());
    while (q.next()) {
        const std::optional<DosBoxTuning> tuning =
            tuningFrom(q.value(2).toString(), q.value(3).toString(), q.value(4).toInt());
        const double share = q.value(1).toDouble();
        // Written as !(share > 0) so that a value that is not a number is turned away too. The
        // query gives one row for a set, so no earlier speed takes the place of a rejected one.
        if (!tuning || !(share > 0))
            continue; // not as Kivrel writes it
        records[q.value(0).toString()].speed =
            PlaySpeed{share, emulatorPath, *tuning, QDateTime::fromSecsSinceEpoch(q.value(5).toLongLong(), Qt::UTC)};
    }
    return true;
}

// The sets with DOSBox settings of their own for this build. Settings tuningFrom does not accept
// are left out, as if the set had none.
QHash<QString, DosBoxTuning> PlayerStore::tunings(const QString &emulatorPath)
{
    const SettleOnReturn settle(*this);
    QHash<QString, DosBoxTuning> tunings;
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    q.prepare(u"SELECT set_name, cycles, core, frameskip FROM tunings WHERE emulator_path = ?"_s);
    q.addBindValue(emulatorPath);
    if (!q.exec()) {
        failed(q.lastError());
        return tunings;
    }
    while (q.next()) {
        if (const std::optional<DosBoxTuning> tuning =
                tuningFrom(q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()))
            tunings.insert(q.value(0).toString(), *tuning);
    }
    return tunings;
}

PlayerRecord PlayerStore::record(const QString &emulatorPath, const QString &set)
{
    const SettleOnReturn settle(*this);
    PlayerRecord r;
    QSqlQuery q(m_file.database());
    q.setForwardOnly(true);
    // Four subqueries in one row, so there is a row even for a set without any record: then 0, 0,
    // 0.0 and NULL.
    q.prepare(u"SELECT EXISTS (SELECT 1 FROM favourites WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT count(*) FROM plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT total(seconds) FROM plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT max(started) FROM plays WHERE emulator_path = ? AND set_name = ?)"_s);
    // Each of the four subqueries takes the path and the set, in that order.
    for (int i = 0; i < 4; ++i) {
        q.addBindValue(emulatorPath);
        q.addBindValue(set);
    }
    if (!q.exec() || !q.next()) {
        failed(q.lastError());
        return r;
    }
    r.favourite = q.value(0).toInt() != 0;
    r.timesPlayed = q.value(1).toLongLong();
    r.totalSeconds = qint64(q.value(2).toDouble());
    // max() over no plays is NULL, which would read as 0 and show the set as last played in 1970.
    // records() needs no such test, as its groups hold at least one play.
    if (!q.isNull(3))
        r.lastPlayed = QDateTime::fromSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    q.finish();
    QHash<QString, PlayerRecord> speeds;
    // Read into a hash of its own. If the set has no measured speed, value() gives a default
    // record and the speed stays empty.
    if (readSpeeds(emulatorPath, set, speeds))
        r.speed = speeds.value(set).speed;
    return r;
}

// Reads everything PlayerRecords shows and answers with one signal, so that records, pins and
// settings arrive together.
void PlayerStore::loadRecords(const QStringList &emulatorPaths)
{
    RecordsByPath read;
    TuningsByPath tuned;
    for (const QString &path : emulatorPaths) {
        // A build without records still gets its empty entry here, whereas "tuned" holds only
        // builds with settings.
        read.insert(path, records(path));
        if (QHash<QString, DosBoxTuning> given = tunings(path); !given.isEmpty())
            tuned.insert(path, given);
    }
    const QHash<QString, QString> chosen = pins();
    emit recordsLoaded(emulatorPaths, read, chosen, tuned);
}

} // namespace kivrel
