/*
 * Keeps in an SQLite file what was learnt of emulator builds, so that a listing and a ROM check
 * need not be made again. open() comes first: it settles whether the store works on the file or on
 * a database in memory. The store and load methods find a build's id by path, size and
 * modification time, then write or read the rows that carry it; a store runs in one transaction.
 * Database errors go to failed(), which either marks the file as damaged, for settle() to replace,
 * or adds a notice that takeNotice() hands over. The signals go out after the database work has
 * ended.
 */
#include "catalogue/cachestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The columns as the statements below use them. Rows are tied by numbers and set names: "emulator"
// holds an emulators id, and "game" in roms holds the "position" of a games row, not its name.
StoreFile::Schema cacheSchema()
{
    return {u":/schema/cache"_s,
            CacheStore::kSchemaVersion,
            {
                {u"meta"_s, u"key, value"_s},
                {u"emulators"_s, u"id, path, size, modified, info_source, info_read"_s},
                {u"games"_s,
                 u"emulator, position, name, description, year, manufacturer, cloneof, romof, is_bios, "
                 "driver_status, players, control, buttons, coins, screen, orientation, history, sampleof, samples, refresh"_s},
                {u"roms"_s, u"emulator, game, position, name, merge, size, crc, has_crc, no_dump"_s},
                {u"archives"_s, u"emulator, set_name, zip_size, zip_time, folder_size, folder_files, folder_time"_s},
                {u"checks"_s, u"emulator, set_name, status"_s},
                {u"check_problems"_s, u"emulator, set_name, position, kind, file, expected_crc, found_crc, "
                                      "expected_size, found_size"_s},
                {u"check_damage"_s, u"emulator, set_name, position, why"_s},
            },
            false,
            false};
}

// The tables that hold what was learnt of one build of the emulator, by its id.
const QString kLearntTables[] = {u"games"_s,  u"roms"_s,           u"archives"_s,
                                 u"checks"_s, u"check_problems"_s, u"check_damage"_s};

// Rows inserted into a table in the store's transaction, many to a statement: Qt's cost of a
// statement's run and of a bound value are larger than SQLite's (gameinfo_bench: the 39k
// information stored one row to a statement took 2.25 times bare prepared inserts of the same
// rows; 64 to a statement, the emulator's id written into it, 1.74-1.91 times on a loaded machine).
class RowsInsert {
public:
    // The number of values bound to one statement grows with this, and SQLite limits that number.
    // The games table has 19 columns here, so a full statement binds 64 * 19 = 1216 values;
    // writing the emulator's id as text saves 64 more.
    static constexpr int kRowsPerStatement = 64;

    // Rows of the emulator's (its id written into the statement) with values for those columns.
    RowsInsert(const QSqlDatabase &db, const QString &table, qint64 emulator, const QStringList &columns)
        : m_columns(int(columns.size())), m_many(db), m_one(db)
    {
        // For emulator 7 and two columns a row reads "(7, ?, ?)", and m_many repeats it 64 times.
        // Table and column names become part of the SQL text, so they have to be fixed names from
        // the code, not data.
        const QString row = u"(%1, "_s.arg(emulator) + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
        const QString into = u"INSERT INTO %1 (emulator, %2) VALUES "_s.arg(table, columns.join(u", "_s));
        m_many.prepare(into + QStringList(kRowsPerStatement, row).join(u", "_s));
        m_one.prepare(into + row);
        m_values.resize(std::size_t(m_columns) * kRowsPerStatement);
    }

    // The next row's value of that column.
    void set(int column, QVariant value)
    {
        // Rows lie one after another in a flat list: with 19 columns, column 3 of row 2 is at 2 *
        // 19 + 3 = 41. The list is not cleared between statements, so a column left unset would
        // repeat the value of an earlier row; set each column before endRow().
        m_values[std::size_t(m_rows) * std::size_t(m_columns) + std::size_t(column)] = std::move(value);
    }
    // The row set is whole; false, with error(), when the rows could not be inserted.
    bool endRow()
    {
        // The first 63 rows are merely counted, and true then says nothing about the database yet.
        // The 64th sends them together, so an error can concern a row set long before.
        if (++m_rows < kRowsPerStatement)
            return true;
        // Reset before the statement runs, so the next row starts at the front of the list whether
        // or not the insert succeeds.
        m_rows = 0;
        for (int i = 0; i < m_columns * kRowsPerStatement; ++i)
            m_many.bindValue(i, m_values[std::size_t(i)]);
        return run(m_many);
    }
    // Inserts the rows left; false, with error(), when they could not be.
    bool finish()
    {
        // The large statement needs exactly 64 rows, so the rest go one at a time: of 130 rows,
        // 128 went in two full statements and 2 are inserted here. With nothing left the loop does
        // not run and the result is true.
        for (int row = 0; row < m_rows; ++row) {
            for (int i = 0; i < m_columns; ++i)
                m_one.bindValue(i, m_values[std::size_t(row) * std::size_t(m_columns) + std::size_t(i)]);
            if (!run(m_one))
                return false;
        }
        m_rows = 0;
        return true;
    }
    QSqlError error() const { return m_error; }

private:
    // Copies the error out of whichever statement failed, so the caller can ask one place for it
    // without knowing which of the two ran.
    bool run(QSqlQuery &q)
    {
        if (q.exec())
            return true;
        m_error = q.lastError();
        return false;
    }

    int m_columns;
    // Rows set but not yet inserted, from 0 to 63 between calls; also the index of the row that
    // set() fills.
    int m_rows = 0;
    QSqlQuery m_many;
    QSqlQuery m_one;
    std::vector<QVariant> m_values;
    QSqlError m_error;
};

} // namespace

CacheStore::CacheStore(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_file(QDir(folder).filePath(u"kivrel.sqlite"_s), cacheSchema())
{
}

CacheStore::~CacheStore() = default;

// Ends with a usable database in either case. If the file opens, or is replaced by rebuild(), the
// store works on it; otherwise a notice is kept, the state becomes Unavailable and the database in
// memory takes over, so the other methods go on working until the program ends.
void CacheStore::open()
{
    if (!QDir().mkpath(m_folder)) {
        say(QCoreApplication::translate(
                "CacheStore",
                "Kivrel's game database cannot be kept: the folder \"%1\" cannot be made. What Kivrel learns about the "
                "games is kept until Kivrel ends.")
                .arg(QDir::toNativeSeparators(m_folder)));
        m_state = StoreState::Unavailable;
        m_file.openInMemory();
        return;
    }
    const QString file = QDir::toNativeSeparators(m_file.path());
    switch (m_file.openFile()) {
    case StoreFile::Opened::Ok: return;
    case StoreFile::Opened::Damaged:
        // No notice is added here when the replacement fails, because rebuild() has already said
        // so.
        if (rebuild())
            return;
        break;
    case StoreFile::Opened::Unwritable:
        say(QCoreApplication::translate("CacheStore",
                                        "Kivrel's game database \"%1\" cannot be written (it is read-only, or "
                                        "another program holds it). What Kivrel learns about the games is "
                                        "kept until Kivrel ends.")
                .arg(file));
        break;
    case StoreFile::Opened::Newer:
        say(QCoreApplication::translate("CacheStore",
                                        "Kivrel's game database \"%1\" was made by a newer Kivrel and is left as "
                                        "it is. What Kivrel learns about the games is kept until Kivrel ends.")
                .arg(file));
        break;
    case StoreFile::Opened::NotAFile:
        say(QCoreApplication::translate("CacheStore",
                                        "Kivrel's game database \"%1\" cannot be used: it is not an ordinary "
                                        "file. What Kivrel learns about the games is kept until Kivrel ends.")
                .arg(file));
        break;
    }
    m_state = StoreState::Unavailable;
    m_file.openInMemory();
}

// Needs both steps to succeed: the damaged file moved aside, then a new one opened at its path. It
// leaves a notice either way but sets the state only on success; after false the caller must set
// Unavailable and open the database in memory. It makes one attempt and does not repeat itself.
bool CacheStore::rebuild()
{
    const std::optional<QString> aside = m_file.moveAside();
    if (aside && m_file.openFile() == StoreFile::Opened::Ok) {
        m_state = StoreState::Rebuilt;
        say(QCoreApplication::translate(
                "CacheStore",
                "Kivrel's game database was damaged. It was moved aside as \"%1\" and a new one begun: what Kivrel "
                "knew "
                "about the games is learnt again. Your favourites and plays are kept apart and were not touched.")
                .arg(QDir::toNativeSeparators(*aside)));
        return true;
    }
    say(QCoreApplication::translate("CacheStore", "Kivrel's game database \"%1\" is damaged and cannot be replaced. "
                                                  "What Kivrel learns about the games is kept "
                                                  "until Kivrel ends.")
            .arg(QDir::toNativeSeparators(m_file.path())));
    return false;
}

void CacheStore::settle()
{
    // The mark is cleared as it is read, so one case of damage leads to one rebuild, and a call
    // without damage does nothing.
    if (!std::exchange(m_damaged, false))
        return;
    // Damaged while in use: moved aside and begun again, so the next write finds a database.
    m_file.database().rollback();
    // The rollback above comes first, so that no transaction is left open on the connection when
    // its file is moved.
    if (!rebuild()) {
        m_state = StoreState::Unavailable;
        m_file.openInMemory();
    }
}

// Returns false on each path, so that a caller can report an error and give up in one statement.
// Errors while reading come here too, not just those while writing.
bool CacheStore::failed(const QSqlError &error)
{
    // A damaged file is only marked here, since callers still hold queries on the connection;
    // replacing it is left to settle(). A database in memory has no file to move aside, so its
    // errors go on to the notice below.
    if (!m_file.inMemory() && StoreFile::isDamage(error)) {
        m_damaged = true;
        return false;
    }
    // Said once and then kept quiet: a full disk or a read-only file would otherwise bring a
    // notice with each store that follows.
    if (!m_writeFailureSaid) {
        m_writeFailureSaid = true;
        const QString file = QDir::toNativeSeparators(m_file.path());
        say(StoreFile::isReadOnly(error)
                ? QCoreApplication::translate("CacheStore",
                                              "Kivrel's game database \"%1\" cannot be written (it is read-only).")
                      .arg(file)
                : QCoreApplication::translate("CacheStore", "Kivrel's game database \"%1\" cannot be written: %2")
                      .arg(file, StoreFile::writeFailure(error)));
    }
    return false;
}

// The same text is kept once while it waits to be taken. After takeNotice() has emptied the list,
// it can be added again.
void CacheStore::say(const QString &text)
{
    if (!m_notices.contains(text))
        m_notices << text;
}

// Hands over the waiting notices, parted by blank lines, and forgets them; a second call gives an
// empty text until something new is said.
QString CacheStore::takeNotice()
{
    return std::exchange(m_notices, {}).join(u"\n\n"_s);
}

// A build is the same one only if path, size and modification time all agree, so an emulator
// replaced at the same path gets another id. Without create, an empty result means either an
// unknown build or a failed query; with create it means failure. The error has been passed to
// failed() by then, so callers must not report it again.
std::optional<qint64> CacheStore::emulatorId(const EmulatorKey &emulator, bool create)
{
    QSqlQuery q(m_file.database());
    q.prepare(u"SELECT id FROM emulators WHERE path = ? AND size = ? AND modified = ?"_s);
    q.addBindValue(emulator.path);
    q.addBindValue(emulator.size);
    q.addBindValue(emulator.modified);
    if (!q.exec()) {
        failed(q.lastError());
        return std::nullopt;
    }
    if (q.next())
        return q.value(0).toLongLong();
    if (!create)
        return std::nullopt;
    // Both storing methods call this inside their transaction, so a rollback there takes the new
    // row away with the rest.
    q.prepare(u"INSERT INTO emulators (path, size, modified) VALUES (?, ?, ?)"_s);
    q.addBindValue(emulator.path);
    q.addBindValue(emulator.size);
    q.addBindValue(emulator.modified);
    if (!q.exec()) {
        failed(q.lastError());
        return std::nullopt;
    }
    return q.lastInsertId().toLongLong();
}

// Replaces the build's listing as a whole. Deleting the old rows and inserting the new ones share
// one transaction, so a failure at any step leaves the earlier listing as it was.
bool CacheStore::storeInformation(const EmulatorKey &emulator, const InfoListing &listing, const QDateTime &readAt)
{
    const bool stored = [&] {
        // Declared before the database handle and the queries, so it is destroyed after them: C++
        // destroys locals in reverse order. Keep it first in the lambda.
        const SettleOnReturn settle(*this);
        QSqlDatabase db = m_file.database();
        if (!db.transaction())
            return failed(db.lastError());
        QSqlQuery q(db);
        // The order matters: the statement is finished so that it is no longer active when the
        // transaction is rolled back, and the error is reported last. lastError() returns a copy,
        // so finish() does not change what is reported.
        const auto fail = [&](const QSqlError &error) {
            q.finish();
            db.rollback();
            return failed(error);
        };
        // Older builds at the same path go, with what was learnt of them.
        const QString older = u"SELECT id FROM emulators WHERE path = ? AND NOT (size = ? AND modified = ?)"_s;
        // These tables go before the emulators rows, because the inner query finds the older ids
        // in emulators. With those rows deleted first it would find none, and what was learnt of
        // the older builds would stay behind without an owner. For a path stored with size 100 and
        // now of size 120, the rows of the id with size 100 go.
        for (const QString &table : kLearntTables) {
            q.prepare(u"DELETE FROM %1 WHERE emulator IN (%2)"_s.arg(table, older));
            q.addBindValue(emulator.path);
            q.addBindValue(emulator.size);
            q.addBindValue(emulator.modified);
            if (!q.exec())
                return fail(q.lastError());
        }
        q.prepare(u"DELETE FROM emulators WHERE id IN (%1)"_s.arg(older));
        q.addBindValue(emulator.path);
        q.addBindValue(emulator.size);
        q.addBindValue(emulator.modified);
        if (!q.exec())
            return fail(q.lastError());
        const std::optional<qint64> id = emulatorId(emulator, true);
        if (!id) {
            // emulatorId() has already reported the error, so the transaction is just undone here.
            db.rollback();
            return false;
        }
        // The check tables are left alone: a new listing of the same build keeps its ROM check,
        // just as storeCheck() keeps the listing.
        for (const QString &table : {u"games"_s, u"roms"_s}) {
            q.prepare(u"DELETE FROM %1 WHERE emulator = ?"_s.arg(table));
            q.addBindValue(*id);
            if (!q.exec())
                return fail(q.lastError());
        }
        // A filled info_read is also the sign that a listing was stored, even one without games;
        // loadInformation() relies on it.
        q.prepare(u"UPDATE emulators SET info_source = ?, info_read = ? WHERE id = ?"_s);
        q.addBindValue(int(listing.source));
        q.addBindValue(readAt.toMSecsSinceEpoch());
        q.addBindValue(*id);
        if (!q.exec())
            return fail(q.lastError());

        // The order of these names gives the column numbers used by games.set() below; a name put
        // in the middle shifts the numbers after it. The same holds for roms.
        RowsInsert games(db, u"games"_s, *id,
                         {u"position"_s, u"name"_s, u"description"_s, u"year"_s, u"manufacturer"_s, u"cloneof"_s,
                          u"romof"_s, u"is_bios"_s, u"driver_status"_s, u"players"_s, u"control"_s, u"buttons"_s,
                          u"coins"_s, u"screen"_s, u"orientation"_s, u"history"_s, u"sampleof"_s, u"samples"_s,
                          u"refresh"_s});
        RowsInsert roms(
            db, u"roms"_s, *id,
            {u"game"_s, u"position"_s, u"name"_s, u"merge"_s, u"size"_s, u"crc"_s, u"has_crc"_s, u"no_dump"_s});
        // Counts from 0 without gaps, in the listing's order. The roms rows carry it as "game",
        // and loadInformation() uses it as an index into the games it has read.
        qint64 position = 0;
        for (const GameInfo &g : listing.games) {
            games.set(0, position);
            games.set(1, g.name);
            games.set(2, g.description);
            games.set(3, g.year);
            games.set(4, g.manufacturer);
            games.set(5, g.cloneOf);
            games.set(6, g.romOf);
            games.set(7, g.isBios ? 1 : 0);
            games.set(8, g.driverStatus);
            games.set(9, g.players);
            games.set(10, g.control);
            games.set(11, g.buttons);
            games.set(12, g.coins);
            games.set(13, g.screen);
            games.set(14, g.orientation);
            games.set(15, g.history);
            games.set(16, g.sampleOf);
            games.set(17, g.samples.join(u'\n')); // a sample's name holds no line end
            // A rate of zero or less is stored as NULL, which reads back as 0.
            games.set(18, g.refreshRate > 0 ? QVariant(g.refreshRate) : QVariant());
            if (!games.endRow())
                return fail(games.error());
            qint64 rom = 0;
            for (const RomFile &r : g.roms) {
                roms.set(0, position);
                roms.set(1, rom++);
                // The listing outlives the statements: its bytes are bound where they are.
                const QByteArrayView name(r.name);
                const QByteArrayView merge(r.merge);
                // Nothing is copied, and RowsInsert may hold the value until a later game fills
                // the statement or finish() runs. The listing's bytes therefore have to stay
                // unchanged up to the last insert.
                roms.set(2, QByteArray::fromRawData(name.data(), name.size()));
                roms.set(3, merge.isEmpty() ? QByteArray() : QByteArray::fromRawData(merge.data(), merge.size()));
                roms.set(4, r.size);
                // Widened so that large values stay positive: 0xFFFFFFFF is stored as 4294967295,
                // and the cast back to quint32 on loading restores it.
                roms.set(5, qint64(r.crc));
                roms.set(6, r.hasCrc ? 1 : 0);
                roms.set(7, r.noDump ? 1 : 0);
                if (!roms.endRow())
                    return fail(roms.error());
            }
            ++position;
        }
        // Up to 63 rows of each table can still be waiting, so both inserts have to be finished
        // before the commit or the end of the listing would be missing.
        if (!games.finish())
            return fail(games.error());
        if (!roms.finish())
            return fail(roms.error());
        if (!db.commit())
            return fail(db.lastError());
        return true;
    }();
    // Sent after the lambda has returned, when its queries are gone and the transaction is over,
    // so a slot called directly may use the store again. It is sent on failure too, with false.
    emit informationStored(emulator, stored);
    return stored;
}

// Gives null for an unknown build, for one without a listing and after an error; games already
// read are dropped when the ROM query fails, so a listing without its ROMs is not passed off as
// whole.
std::shared_ptr<const StoredInfo> CacheStore::loadInformation(const EmulatorKey &emulator)
{
    std::shared_ptr<StoredInfo> info = [&]() -> std::shared_ptr<StoredInfo> {
        const SettleOnReturn settle(*this);
        const std::optional<qint64> id = emulatorId(emulator, false);
        if (!id)
            return nullptr;
        QSqlQuery q(m_file.database());
        // The rows are read once from first to last, so Qt need not keep the earlier ones in
        // memory.
        q.setForwardOnly(true);
        q.prepare(u"SELECT info_source, info_read FROM emulators WHERE id = ?"_s);
        q.addBindValue(*id);
        if (!q.exec() || !q.next()) {
            failed(q.lastError());
            return nullptr;
        }
        // storeCheck() may have created the row, and it leaves info_read NULL.
        if (q.isNull(1))
            return nullptr; // known only by its check
        auto read = std::make_shared<StoredInfo>();
        read->listing.source =
            q.value(0).toInt() == int(InfoSource::ListClones) ? InfoSource::ListClones : InfoSource::ListInfo;
        read->readAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC);
        // "position" is used for the order but not selected, so the numbers here are one lower
        // than in storeInformation(): the name is value 0 here and column 1 there.
        q.prepare(
            u"SELECT name, description, year, manufacturer, cloneof, romof, is_bios, driver_status, players, "
            "control, buttons, coins, screen, orientation, history, sampleof, samples, refresh FROM games WHERE emulator = ? "
            "ORDER BY "
            "position"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            return nullptr;
        }
        std::vector<GameInfo> &games = read->listing.games;
        while (q.next()) {
            GameInfo &g = games.emplace_back();
            g.name = q.value(0).toString();
            g.description = q.value(1).toString();
            g.year = q.value(2).toString();
            g.manufacturer = q.value(3).toString();
            g.cloneOf = q.value(4).toString();
            g.romOf = q.value(5).toString();
            g.isBios = q.value(6).toInt() != 0;
            g.driverStatus = q.value(7).toString();
            g.players = q.value(8).toInt();
            g.control = q.value(9).toString();
            g.buttons = q.value(10).toInt();
            g.coins = q.value(11).toInt();
            g.screen = q.value(12).toString();
            g.orientation = q.value(13).toString();
            g.history = q.value(14).toString();
            g.sampleOf = q.value(15).toString();
            // Splitting an empty text would give a list with one empty name instead of an empty
            // list.
            if (const QString samples = q.value(16).toString(); !samples.isEmpty())
                g.samples = samples.split(u'\n');
            g.refreshRate = q.value(17).toDouble();
        }
        q.prepare(u"SELECT game, name, merge, size, crc, has_crc, no_dump FROM roms WHERE emulator = ? ORDER BY game, "
                  "position"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            return nullptr;
        }
        while (q.next()) {
            const qint64 game = q.value(0).toLongLong();
            // The number is about to be used as an index, so a row that points outside the games
            // read is passed over.
            if (game < 0 || std::size_t(game) >= games.size())
                continue;
            RomFile &r = games[std::size_t(game)].roms.emplace_back();
            r.name = q.value(1).toByteArray();
            r.merge = q.value(2).toByteArray();
            r.size = q.value(3).toLongLong();
            r.crc = quint32(q.value(4).toLongLong());
            r.hasCrc = q.value(5).toInt() != 0;
            r.noDump = q.value(6).toInt() != 0;
        }
        return read;
    }();
    emit informationLoaded(emulator, info);
    return info;
}

// Replaces the build's whole check in one transaction: sets absent from the new state lose their
// old rows, and a failure leaves the earlier check in place. A build without a listing gets its
// emulators row here.
bool CacheStore::storeCheck(const EmulatorKey &emulator, const CheckState &state)
{
    const bool stored = [&] {
        const SettleOnReturn settle(*this);
        QSqlDatabase db = m_file.database();
        if (!db.transaction())
            return failed(db.lastError());
        QSqlQuery q(db);
        const auto fail = [&](const QSqlError &error) {
            q.finish();
            db.rollback();
            return failed(error);
        };
        const std::optional<qint64> id = emulatorId(emulator, true);
        if (!id) {
            db.rollback();
            return false;
        }
        for (const QString &table : {u"archives"_s, u"checks"_s, u"check_problems"_s, u"check_damage"_s}) {
            q.prepare(u"DELETE FROM %1 WHERE emulator = ?"_s.arg(table));
            q.addBindValue(*id);
            if (!q.exec())
                return fail(q.lastError());
        }
        q.prepare(u"INSERT INTO archives (emulator, set_name, zip_size, zip_time, folder_size, folder_files, "
                  "folder_time) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        for (auto it = state.stamps.constBegin(); it != state.stamps.constEnd(); ++it) {
            q.bindValue(0, *id);
            q.bindValue(1, it.key());
            q.bindValue(2, it->zipSize);
            q.bindValue(3, it->zipTime);
            q.bindValue(4, it->folderSize);
            q.bindValue(5, it->folderFiles);
            q.bindValue(6, it->folderTime);
            if (!q.exec())
                return fail(q.lastError());
        }
        q.prepare(u"INSERT INTO checks (emulator, set_name, status) VALUES (?, ?, ?)"_s);
        QSqlQuery problems(db);
        problems.prepare(u"INSERT INTO check_problems (emulator, set_name, position, kind, file, expected_crc, "
                         "found_crc, expected_size, found_size) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery damage(db);
        damage.prepare(u"INSERT INTO check_damage (emulator, set_name, position, why) VALUES (?, ?, ?, ?)"_s);
        for (auto it = state.results.constBegin(); it != state.results.constEnd(); ++it) {
            q.bindValue(0, *id);
            q.bindValue(1, it.key());
            q.bindValue(2, qint64(it->status));
            if (!q.exec())
                return fail(q.lastError());
            // Problems and damage are stored for Bad sets alone; a set with another status comes
            // back from loadCheck() with both lists empty.
            if (it->status != RomStatus::Bad)
                continue;
            qint64 position = 0;
            for (const RomProblem &p : it->problems) {
                problems.bindValue(0, *id);
                problems.bindValue(1, it.key());
                problems.bindValue(2, position++);
                problems.bindValue(3, int(p.kind));
                problems.bindValue(4, p.file);
                problems.bindValue(5, qint64(p.expectedCrc));
                problems.bindValue(6, qint64(p.foundCrc));
                problems.bindValue(7, p.expectedSize);
                problems.bindValue(8, p.foundSize);
                if (!problems.exec())
                    return fail(problems.lastError());
            }
            // Starts again at 0 because check_damage numbers its own rows; the number keeps the
            // order of the list when it is loaded.
            position = 0;
            for (const QString &why : it->damaged) {
                damage.bindValue(0, *id);
                damage.bindValue(1, it.key());
                damage.bindValue(2, position++);
                damage.bindValue(3, why);
                if (!damage.exec())
                    return fail(damage.lastError());
            }
        }
        if (!db.commit())
            return fail(db.lastError());
        return true;
    }();
    emit checkStored(emulator, stored);
    return stored;
}

// Reads in four steps, and the order counts: the results must be there before problems and damage
// can be added to them. An unknown build and a failed query both give an empty state.
CheckState CacheStore::loadCheck(const EmulatorKey &emulator)
{
    CheckState state = [&] {
        const SettleOnReturn settle(*this);
        CheckState read;
        const std::optional<qint64> id = emulatorId(emulator, false);
        if (!id)
            return read;
        QSqlQuery q(m_file.database());
        q.setForwardOnly(true);
        q.prepare(u"SELECT set_name, zip_size, zip_time, folder_size, folder_files, folder_time FROM archives WHERE "
                  "emulator = ?"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            return read;
        }
        while (q.next()) {
            Stamp s;
            s.zipSize = q.value(1).toLongLong();
            s.zipTime = q.value(2).toLongLong();
            s.folderSize = q.value(3).toLongLong();
            s.folderFiles = q.value(4).toLongLong();
            s.folderTime = q.value(5).toLongLong();
            read.stamps.insert(q.value(0).toString(), s);
        }
        q.prepare(u"SELECT set_name, status FROM checks WHERE emulator = ?"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            // What was read so far is dropped, since stamps without their results would be half a
            // check.
            return CheckState();
        }
        while (q.next()) {
            const int status = q.value(1).toInt();
            // The test needs Good to be the lowest status and Missing the highest. The numbers are
            // stored in the file, so renumbering the statuses would change the meaning of rows
            // already written.
            if (status < int(RomStatus::Good) || status > int(RomStatus::Missing))
                continue; // not kept: checked again
            read.results.insert(q.value(0).toString(), SetCheck{RomStatus(status), {}, {}});
        }
        q.prepare(u"SELECT set_name, kind, file, expected_crc, found_crc, expected_size, found_size FROM "
                  "check_problems WHERE emulator = ? ORDER BY set_name, position"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            return CheckState();
        }
        while (q.next()) {
            const auto check = read.results.find(q.value(0).toString());
            const int kind = q.value(1).toInt();
            // Skips problems of a set whose result was not kept above, and kinds outside the range
            // from NotFound to WrongSize, which must not be cast to the enum.
            if (check == read.results.end() || kind < RomProblem::NotFound || kind > RomProblem::WrongSize)
                continue;
            check->problems.push_back({RomProblem::Kind(kind), q.value(2).toByteArray(),
                                       quint32(q.value(3).toLongLong()), quint32(q.value(4).toLongLong()),
                                       q.value(5).toLongLong(), q.value(6).toLongLong()});
        }
        q.prepare(u"SELECT set_name, why FROM check_damage WHERE emulator = ? ORDER BY set_name, position"_s);
        q.addBindValue(*id);
        if (!q.exec()) {
            failed(q.lastError());
            return CheckState();
        }
        while (q.next()) {
            if (const auto check = read.results.find(q.value(0).toString()); check != read.results.end())
                check->damaged << q.value(1).toString();
        }
        return read;
    }();
    emit checkLoaded(emulator, state);
    return state;
}

} // namespace kivrel
