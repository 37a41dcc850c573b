/*
 * Keeps what is learnt about emulator builds, and the player's favourites, plays and pins, in two
 * SQLite files attached as schemas to one in-memory connection. An in-memory schema of the same
 * name can stand in for either file, so the SQL does not change. Opening attaches the player's
 * file before the cache; each is tested, and upgraded, rebuilt or replaced by memory as needed.
 * Cache stores replace whole groups of rows in one transaction, while the player's changes go
 * through writeChange, which queues refused ones in m_waiting. Damage met during a call is only
 * flagged, and Settle rebuilds once the call's statements are gone.
 */
#include "catalogue/gamedatabase.h"

#include "platform/librarycalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// SQLite's primary result codes, as QSqlError's native code gives them (extended codes carry
// them in their low byte).
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteReadOnly = 8;

// The low byte of an extended code is the primary one: 267 & 0xFF is 11, and 1032 & 0xFF is 8. An
// error without a numeric native code gives -1, which equals none of the codes tested here, so it
// counts neither as damage nor as a known write failure.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

// Chooses between two ways out of a failure: damage leads to the file being moved aside and a new
// one begun, while other errors leave it where it lies. Busy, read-only and full must stay out of
// this test, or a sound file would be set aside.
bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

// These three pass: they say why a write was refused and nothing about the file's contents, so
// they serve the wording in writeFailure and not the decision in isDamage.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteFull = 13;

// A table of a schema: its name, the columns every statement here names (a file whose table lacks
// one is not of this schema), and the statements that make it ("%1" is the schema's name).
struct Table {
    const char *name;
    const char *columns;
    // The list is a view of an array it does not own. The tables below are constants of the
    // namespace, so their arrays last as long as the program; a Table copied from a temporary one
    // would be left pointing at nothing.
    std::initializer_list<const char *> make;
};

// Part of both schemas: attachFile writes the 'opened' row here at each opening to try whether the
// file takes writes. IF NOT EXISTS lets createSchema run over a file that already has some of its
// tables.
const Table kMetaTable{"meta", "key, value", {"CREATE TABLE IF NOT EXISTS %1.meta (key TEXT PRIMARY KEY, value TEXT)"}};

// The cache: one row for each build of the emulator Kivrel has learnt about; its games in the
// order of its information (the ROM files of a set, always read and written together, in one
// value, see encodeRoms); what each set's archive and folder looked like at the last check, and
// its result.
const Table kCacheTables[] = {
    kMetaTable,
    {"emulators",
     "id, path, size, modified, info_source, info_read",
     {"CREATE TABLE IF NOT EXISTS %1.emulators (id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL, "
      "modified INTEGER NOT NULL, info_source INTEGER, info_read INTEGER, UNIQUE (path, size, modified))"}},
    {"games",
     "emulator, position, name, description, year, manufacturer, cloneof, romof, is_bios, driver_status, roms, "
     "players, control, buttons, coins, screen, orientation, history",
     {"CREATE TABLE IF NOT EXISTS %1.games (emulator INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT "
      "NULL, description TEXT, year TEXT, manufacturer TEXT, cloneof TEXT, romof TEXT, is_bios INTEGER NOT NULL, "
      "driver_status TEXT, roms BLOB, players INTEGER, control TEXT, buttons INTEGER, coins INTEGER, screen TEXT, "
      "orientation TEXT, history TEXT, PRIMARY KEY (emulator, position)) WITHOUT ROWID"}},
    {"archives",
     "emulator, set_name, zip_size, zip_time, folder_size, folder_files, folder_time",
     {"CREATE TABLE IF NOT EXISTS %1.archives (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, zip_size INTEGER, "
      "zip_time INTEGER, folder_size INTEGER, folder_files INTEGER, folder_time INTEGER, PRIMARY KEY (emulator, "
      "set_name)) WITHOUT ROWID"}},
    {"checks",
     "emulator, set_name, status, problems",
     {"CREATE TABLE IF NOT EXISTS %1.checks (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, status INTEGER NOT "
      "NULL, problems BLOB, PRIMARY KEY (emulator, set_name)) WITHOUT ROWID"}},
};

// The player's own: by the emulator's path and the set, whatever build of it; and the build the
// player chose for a set (version 2; a file of version 1 gains the table in place).
const Table kPlayerTables[] = {
    kMetaTable,
    {"favourites",
     "emulator_path, set_name, added",
     {"CREATE TABLE IF NOT EXISTS %1.favourites (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, added INTEGER "
      "NOT NULL, PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID"}},
    {"plays",
     "id, emulator_path, set_name, started, seconds",
     {"CREATE TABLE IF NOT EXISTS %1.plays (id INTEGER PRIMARY KEY, emulator_path TEXT NOT NULL, set_name TEXT NOT "
      "NULL, started INTEGER NOT NULL, seconds INTEGER NOT NULL)",
      "CREATE INDEX IF NOT EXISTS %1.plays_by_set ON plays (emulator_path, set_name)"}},
    {"pins",
     "set_name, emulator_path",
     {"CREATE TABLE IF NOT EXISTS %1.pins (set_name TEXT PRIMARY KEY, emulator_path TEXT NOT NULL) WITHOUT ROWID"}},
};

// A file as SQLite's URI names it, with its options ("mode=ro").
QString fileUri(const QString &path, const QString &options = QString())
{
    // Full encoding keeps characters of the path from being read as URI syntax: a "?" in a folder
    // name would otherwise begin the options, and a "%" would begin an escape.
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (!options.isEmpty())
        uri += u'?' + options;
    return uri;
}

// A value as an SQL string literal.
QString quoted(const QString &text)
{
    // Doubling the apostrophe keeps it inside the literal: it's.sqlite becomes 'it''s.sqlite',
    // where a single one would end the string early and break the ATTACH statement.
    QString q = text;
    q.replace(u"'"_s, u"''"_s);
    return u'\'' + q + u'\'';
}

// Why a change of the player's could not be written, as the user is told.
QString writeFailure(const QSqlError &error)
{
    // Errors outside the four named codes are told in SQLite's words, or in Qt's full text when
    // SQLite gave none. The error writeChange makes for itself has no native code, so it comes out
    // here as "earlier changes are still waiting".
    switch (sqliteCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked: return u"another program holds the file"_s;
    case kSqliteReadOnly: return u"the file is read-only"_s;
    case kSqliteFull: return u"the disk is full"_s;
    default: return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
}

// SQLite's own calls, from the library Qt's SQLite driver has loaded (a library is loaded once, so
// they are the driver's own), for the stores of many rows: binding a value through Qt costs more
// than SQLite's work on it.
struct SqliteCalls {
    // Each pointer takes its type from the declaration in sqlite3.h. decltype does not evaluate
    // its operand, so the signatures are checked without linking to the functions, which are
    // looked up by name in sqliteCalls().
    decltype(&::sqlite3_prepare_v2) prepare = nullptr;
    decltype(&::sqlite3_bind_int64) bindInt64 = nullptr;
    decltype(&::sqlite3_bind_text16) bindText16 = nullptr;
    decltype(&::sqlite3_bind_blob) bindBlob = nullptr;
    decltype(&::sqlite3_bind_null) bindNull = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_errmsg) errorMessage = nullptr;
    decltype(&::sqlite3_extended_errcode) errorCode = nullptr;

    // One missing function rules out the whole set, so RowInsert uses either the direct calls
    // throughout or Qt throughout, and need not test single pointers.
    bool usable() const
    {
        return prepare && bindInt64 && bindText16 && bindBlob && bindNull && step && reset && finalize &&
               errorMessage && errorCode;
    }
};

const SqliteCalls &sqliteCalls()
{
    // The lookup runs once, at the first call, and its result lasts for the program, so RowInsert
    // may keep a pointer to it. A name that is not found must leave its pointer null for usable()
    // to notice.
    static const SqliteCalls calls = [] {
        SqliteCalls c;
        LibraryCalls library(KIVREL_SQLITE3_SONAME);
        library.resolve(c.prepare, "sqlite3_prepare_v2");
        library.resolve(c.bindInt64, "sqlite3_bind_int64");
        library.resolve(c.bindText16, "sqlite3_bind_text16");
        library.resolve(c.bindBlob, "sqlite3_bind_blob");
        library.resolve(c.bindNull, "sqlite3_bind_null");
        library.resolve(c.step, "sqlite3_step");
        library.resolve(c.reset, "sqlite3_reset");
        library.resolve(c.finalize, "sqlite3_finalize");
        library.resolve(c.errorMessage, "sqlite3_errmsg");
        library.resolve(c.errorCode, "sqlite3_extended_errcode");
        return c;
    }();
    return calls;
}

// One statement run for many rows in the connection's transaction: through SQLite's own calls on
// the driver's connection, or through Qt when they cannot be had. Values are bound by their column
// (from 0); a null text or byte array is NULL, as Qt binds it. Bound text and bytes must stay as
// they are until exec() returns.
class RowInsert {
public:
    // Takes the direct path only when the functions are there and the driver's handle really is a
    // sqlite3 pointer, since the cast below depends on that type name. Otherwise the statement is
    // prepared through Qt. A failure in either path is kept in m_error and comes out at the first
    // exec().
    RowInsert(const QSqlDatabase &db, const QString &statement) : m_query(db)
    {
        const SqliteCalls &calls = sqliteCalls();
        const QVariant handle = db.driver()->handle();
        if (calls.usable() && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            m_handle = *static_cast<sqlite3 *const *>(handle.constData());
            m_calls = &calls;
            const QByteArray text = statement.toUtf8();
            // A failed prepare leaves m_statement null, which elsewhere means the Qt path. The
            // error noted here makes exec() return before it would run the unprepared query.
            if (calls.prepare(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
                noteFailure();
        } else if (!m_query.prepare(statement)) {
            m_error = m_query.lastError();
        }
    }
    ~RowInsert()
    {
        // The statement belongs to this object and must be finalized before the connection is
        // closed or the schema it uses is detached.
        if (m_statement)
            m_calls->finalize(m_statement);
    }
    // A copy would finalize the same statement a second time.
    RowInsert(const RowInsert &) = delete;
    RowInsert &operator=(const RowInsert &) = delete;

    // SQLite numbers its parameters from 1 and Qt from 0, hence the + 1 on the direct path: column
    // 0 is parameter 1. The other two overloads follow the same rule.
    void bind(int column, qint64 value)
    {
        if (m_statement)
            m_calls->bindInt64(m_statement, column + 1, value);
        else
            m_query.bindValue(column, value);
    }
    // SQLite wants the length in bytes and UTF-16 units take two, so "pacman" with its 6 units is
    // bound as 12 bytes. An empty text that is not null is stored as an empty text, not as NULL.
    void bind(int column, const QString &text)
    {
        if (!m_statement)
            m_query.bindValue(column, text);
        else if (text.isNull())
            m_calls->bindNull(m_statement, column + 1);
        else
            m_calls->bindText16(m_statement, column + 1, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
    }
    // SQLITE_STATIC makes SQLite keep the pointer and not a copy. Resetting the statement does not
    // clear its bindings, so each column has to be bound again for the next row, or the pointer of
    // the row before would be read.
    void bind(int column, const QByteArray &bytes)
    {
        if (!m_statement)
            m_query.bindValue(column, bytes);
        else if (bytes.isNull())
            m_calls->bindNull(m_statement, column + 1);
        else
            m_calls->bindBlob(m_statement, column + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }

    // Inserts the row bound; false, with lastError(), when it could not be.
    bool exec()
    {
        // The first failure is final: later calls return false without touching the database, and
        // lastError() keeps telling the original reason.
        if (m_error.isValid())
            return false;
        if (!m_statement) {
            if (m_query.exec())
                return true;
            m_error = m_query.lastError();
            return false;
        }
        // The insert gives no rows, so one step runs it to the end and anything but SQLITE_DONE is
        // a failure. The reset readies the statement for the next row, and also lets the
        // transaction commit while this object still exists.
        const int result = m_calls->step(m_statement);
        m_calls->reset(m_statement);
        if (result == SQLITE_DONE)
            return true;
        // SQLite holds the message on the connection until another call replaces it. A reset after
        // a failed step reports that same failure, so the text read now still belongs to this row.
        noteFailure();
        return false;
    }
    QSqlError lastError() const { return m_error; }

private:
    void noteFailure()
    {
        // The extended code is passed on as the native code, in the form Qt's driver gives it, so
        // that sqliteCode and isDamage treat errors from both paths alike.
        m_error = QSqlError(u"Unable to insert a row"_s, QString::fromUtf8(m_calls->errorMessage(m_handle)),
                            QSqlError::StatementError, QString::number(m_calls->errorCode(m_handle)));
    }

    const SqliteCalls *m_calls = nullptr;
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlQuery m_query;
    QSqlError m_error;
};

// A small binary writer and a bounded reader for the values that hold lists.
class Writer {
public:
    void u8(quint8 v) { m_bytes += char(v); }
    // The byte order is fixed as little-endian, so a file written on one machine decodes the same
    // on another.
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
    }
    void i64(qint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        m_bytes.append(b, 8);
    }
    // The length goes first, in four bytes, so the contents may hold any byte, zero included:
    // "abc" takes 7 bytes and an empty value takes 4.
    void bytes(QByteArrayView v)
    {
        u32(quint32(v.size()));
        m_bytes += v;
    }
    // Hands the bytes over by moving them out, so it is called once, when the value is complete.
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Reads values back in the order Writer put them. The first read past the end clears m_ok for
// good, and later reads give zero or empty values, so a decoder can read straight through and test
// ok() once. The reader holds a view, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    quint8 u8() { return have(1) ? quint8(m_bytes[m_pos++]) : 0; }
    quint32 u32()
    {
        if (!have(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(m_bytes.data() + m_pos);
        m_pos += 4;
        return v;
    }
    qint64 i64()
    {
        if (!have(8))
            return 0;
        const qint64 v = qFromLittleEndian<qint64>(m_bytes.data() + m_pos);
        m_pos += 8;
        return v;
    }
    // If the length itself cannot be read, u32() gives 0 but m_ok is already false, so have(0)
    // refuses too. The result is a copy that stays valid after the source bytes are gone.
    QByteArray bytes()
    {
        const quint32 n = u32();
        if (!have(n))
            return QByteArray();
        QByteArray v = m_bytes.sliced(m_pos, n).toByteArray();
        m_pos += n;
        return v;
    }

private:
    // The length is compared with what remains, not added to the position, so even the largest
    // stored length, 4,294,967,295, cannot wrap round and pass.
    bool have(qint64 n)
    {
        if (m_ok && n <= m_bytes.size() - m_pos)
            return true;
        m_ok = false;
        return false;
    }
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Writes a count, then name, merge, size, checksum and flags for each ROM. One ROM with a
// one-letter name and no merge name takes 4 + 5 + 4 + 8 + 4 + 1 = 26 bytes. An empty list is still
// four bytes, so it differs from the NULL of a row without a list. A change of this order must be
// made in decodeRoms as well.
QByteArray encodeRoms(const std::vector<RomFile> &roms)
{
    Writer w;
    w.u32(quint32(roms.size()));
    for (const RomFile &r : roms) {
        w.bytes(r.name);
        w.bytes(r.merge);
        w.i64(r.size);
        w.u32(r.crc);
        // Bit 0 stands for hasCrc and bit 1 for noDump, so a ROM with both set is stored as 3.
        w.u8(quint8((r.hasCrc ? 1 : 0) | (r.noDump ? 2 : 0)));
    }
    return w.take();
}

// Succeeds only when the bytes end exactly where the last ROM does; too few and too many are both
// refused. On failure the vector may be partly filled, so the caller drops the game.
bool decodeRoms(QByteArrayView bytes, std::vector<RomFile> &roms)
{
    Reader r(bytes);
    const quint32 count = r.u32();
    // The count comes from the file and sets the size of the vector, so it is bounded before
    // memory is taken for it.
    if (count > quint32(kMaxRomsPerGame))
        return false;
    roms.resize(count);
    for (RomFile &rom : roms) {
        rom.name = r.bytes();
        rom.merge = r.bytes();
        rom.size = r.i64();
        rom.crc = r.u32();
        const quint8 flags = r.u8();
        rom.hasCrc = flags & 1;
        rom.noDump = flags & 2;
    }
    return r.ok() && r.atEnd();
}

// Writes the list of problems and then the list of damaged names, each after its own count. A
// problem takes 29 bytes besides its file name: 1 for the kind, 4 for the name's length, 8 for the
// two checksums and 16 for the two sizes.
QByteArray encodeProblems(const SetCheck &check)
{
    Writer w;
    w.u32(quint32(check.problems.size()));
    for (const RomProblem &p : check.problems) {
        w.u8(quint8(p.kind));
        w.bytes(p.file);
        w.u32(p.expectedCrc);
        w.u32(p.foundCrc);
        w.i64(p.expectedSize);
        w.i64(p.foundSize);
    }
    w.u32(quint32(check.damaged.size()));
    for (const QString &d : check.damaged)
        w.bytes(d.toUtf8());
    return w.take();
}

// Mirrors encodeProblems field by field. A false result can leave the check partly filled, which
// is why loadCheck leaves out such a set altogether.
bool decodeProblems(QByteArrayView bytes, SetCheck &check)
{
    Reader r(bytes);
    const quint32 problems = r.u32();
    if (problems > quint32(kMaxRomsPerGame))
        return false;
    check.problems.resize(problems);
    for (RomProblem &p : check.problems) {
        const quint8 kind = r.u8();
        // The range is tested before the cast, so no value outside the enumeration gets into the
        // program. WrongSize serves as the highest kind: one added after it would be refused until
        // this line names it.
        if (kind > RomProblem::WrongSize)
            return false;
        p.kind = RomProblem::Kind(kind);
        p.file = r.bytes();
        p.expectedCrc = r.u32();
        p.foundCrc = r.u32();
        p.expectedSize = r.i64();
        p.foundSize = r.i64();
    }
    const quint32 damaged = r.u32();
    if (damaged > 64)
        return false;
    // The loop ends at the first failed read, so a count larger than the data does not add a run
    // of empty names.
    for (quint32 i = 0; i < damaged && r.ok(); ++i)
        check.damaged << QString::fromUtf8(r.bytes());
    return r.ok() && r.atEnd();
}

} // namespace

// Path, size and modification time in milliseconds together identify a build, so replacing the
// emulator in place gives a new key and what was learnt of the old build no longer matches. When
// the path is not a file, size and time keep their initial values.
EmulatorKey EmulatorKey::of(const QString &hostPath)
{
    EmulatorKey key;
    key.path = hostPath;
    const QFileInfo info(hostPath);
    if (info.isFile()) {
        key.size = info.size();
        key.modified = info.lastModified().toMSecsSinceEpoch();
    }
    return key;
}

QString GameDatabase::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kivrel"_s;
}

GameDatabase::GameDatabase(const QString &folder) : m_folder(folder)
{
    // Qt keeps connections in a table by name, and adding one under a name in use replaces it. The
    // counter gives each object its own: kivrel-games-1, then kivrel-games-2. It is atomic so that
    // objects made in different threads do not get the same number.
    static std::atomic<int> connections = 0;
    m_connection = u"kivrel-games-%1"_s.arg(++connections);
    m_cache.schema = u"cache"_s;
    m_cache.path = QDir(folder).filePath(u"kivrel.sqlite"_s);
    m_player.schema = u"player"_s;
    m_player.path = QDir(folder).filePath(u"player.sqlite"_s);
    openConnection();
    if (!QDir().mkpath(folder)) {
        say(u"Kivrel's game database cannot be kept: the folder \"%1\" cannot be made. What Kivrel learns about the "
            "games and your favourites and plays are kept until Kivrel ends."_s.arg(QDir::toNativeSeparators(folder)));
        // Without a folder neither file is tried. Both schemas are made in memory, so the other
        // methods work as usual for this session.
        m_player.state = m_cache.state = State::Unavailable;
        attachInMemory(m_player);
        attachInMemory(m_cache);
        return;
    }
    // The player's file first: a cache of the older schema hands its favourites and plays over to it.
    openPlayer();
    openCache();
}

// Changes still waiting get their last try while the connection is open; after closing there is
// nowhere to write them.
GameDatabase::~GameDatabase()
{
    writeWaitingChanges();
    closeConnection();
}

void GameDatabase::openConnection()
{
    // The connection's own database is an empty one in memory; the two files are attached to it.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(u":memory:"_s);
    // A statement that meets another program's lock waits up to 2,000 milliseconds before it fails
    // as busy. The URI option is needed because attachFile and carryOverFile name their files as
    // file: URIs with options.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_URI"_s);
    db.open();
}

void GameDatabase::closeConnection()
{
    if (QSqlDatabase::contains(m_connection)) {
        // The QSqlDatabase here is a temporary that is gone at the end of the line. removeDatabase
        // wants no object left that uses the connection, so it must not be kept in a variable. The
        // false keeps Qt from opening a closed connection just to close it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// The query is destroyed on return, so no statement is left open on a schema that is about to be
// detached or dropped. The error goes with it: callers that need the reason run their own query.
bool GameDatabase::exec(const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    return q.exec(statement);
}

// SQLite refuses to detach a schema while a statement is reading from it or a transaction is open,
// so callers finish both first.
bool GameDatabase::detach(Part &part)
{
    return exec(u"DETACH DATABASE %1"_s.arg(part.schema));
}

// The schema gets the name the file would have had. That name must be free, so a file attached
// under it has to be detached beforehand.
void GameDatabase::attachInMemory(Part &part)
{
    part.inMemory = true;
    if (exec(u"ATTACH DATABASE ':memory:' AS %1"_s.arg(part.schema)))
        createSchema(part);
}

// Attaches the file and tests it in steps, from its version to a trial write. Any result but Ok
// leaves the schema name free again, for the caller to attach a new file or memory there. Errors
// that are not damage count as Unwritable, a lock held by another program included.
GameDatabase::Opened GameDatabase::attachFile(Part &part)
{
    // A file that does not exist passes, as attaching creates it. exists() follows links and is
    // false for one that leads nowhere, so the link itself has to be asked about too.
    const QFileInfo file(part.path);
    if ((file.exists() || file.isSymLink()) && !file.isFile())
        return Opened::NotAFile; // a folder, a device, a pipe, a link that leads nowhere
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    // Both values go into one arg() call. The encoded path can hold sequences such as %20, which a
    // second, chained arg() could take for a place marker.
    if (!q.exec(u"ATTACH DATABASE %1 AS %2"_s.arg(quoted(fileUri(part.path)), part.schema)))
        return isDamage(q.lastError()) ? Opened::Damaged : Opened::Unwritable;
    part.inMemory = false;
    // The open query is finished first, since a statement still reading the schema would make the
    // detach fail and keep the name taken.
    const auto refuse = [&](Opened why) {
        q.finish();
        detach(part);
        return why;
    };
    const auto failure = [&](const QSqlError &error) {
        return refuse(isDamage(error) ? Opened::Damaged : Opened::Unwritable);
    };
    if (!q.exec(u"PRAGMA %1.user_version"_s.arg(part.schema)) || !q.next())
        return failure(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    const bool cache = &part == &m_cache;
    const int current = cache ? kSchemaVersion : kPlayerSchemaVersion;
    // A newer version is turned away before anything is written, so the file stays as the newer
    // program left it.
    if (version > current)
        return refuse(Opened::Newer);
    if (version == 0) {
        // A new file, or one that is not Kivrel's: a file with tables of another program is damaged.
        if (!q.exec(u"SELECT count(*) FROM %1.sqlite_master"_s.arg(part.schema)) || !q.next())
            return failure(q.lastError());
        if (q.value(0).toInt() != 0)
            return refuse(Opened::Damaged);
        q.finish();
        // SQLite cannot switch to the write-ahead log inside a transaction, so this comes before
        // createSchema begins one. The result is not tested: a file that stays in another journal
        // mode still works.
        exec(u"PRAGMA %1.journal_mode = WAL"_s.arg(part.schema));
        if (!createSchema(part))
            return failure(db.lastError());
    } else if (cache && version < current && !upgradeCache(version)) {
        return failure(db.lastError());
    }
    // The player's file is small and precious: looked through whole, so that damage is found
    // while what can be read of it is carried over, not later.
    if (!cache) {
        // The check answers with the single word ok, or with rows that describe what is wrong, so
        // the first row decides.
        if (!q.exec(u"PRAGMA %1.quick_check"_s.arg(part.schema)) || !q.next())
            return failure(q.lastError());
        if (q.value(0).toString() != u"ok"_s)
            return refuse(Opened::Damaged);
        q.finish();
    }
    // A cache that does not match is begun again, since its contents can be learnt anew. For the
    // player's file createSchema adds what is missing and leaves existing tables alone, and the
    // second test then finds a table that lacks a column.
    if (!tablesMatch(part)) {
        // The player's tables that are missing are made again; one that is not as Kivrel made it
        // means the file is damaged.
        if (cache || !createSchema(part) || !tablesMatch(part))
            return refuse(Opened::Damaged);
    }
    exec(u"PRAGMA %1.journal_mode = WAL"_s.arg(part.schema));
    exec(u"PRAGMA %1.synchronous = NORMAL"_s.arg(part.schema));
    // Whether the file can be written is tried, not assumed: the time of this opening is noted.
    if (!q.exec(u"INSERT OR REPLACE INTO %1.meta (key, value) VALUES ('opened', datetime('now'))"_s.arg(part.schema)))
        return failure(q.lastError());
    return Opened::Ok;
}

// Makes the tables of one part and sets its version in a single transaction, so a file does not
// carry the version without its tables. It also serves an existing file of the player's that lacks
// a table. Anything that is not m_cache, the trial part in writeWaitingChanges included, gets the
// player's tables.
bool GameDatabase::createSchema(const Part &part)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    const bool cache = &part == &m_cache;
    const auto make = [&](const Table &table) {
        for (const char *statement : table.make) {
            if (!q.exec(QString::fromLatin1(statement).arg(part.schema)))
                return false;
        }
        return true;
    };
    // Once a statement fails, the && keeps make from being called for the tables after it, and the
    // rollback removes those already made.
    bool made = true;
    if (cache) {
        for (const Table &table : kCacheTables)
            made = made && make(table);
    } else {
        for (const Table &table : kPlayerTables)
            made = made && make(table);
    }
    if (!made ||
        !q.exec(u"PRAGMA %1.user_version = %2"_s.arg(part.schema).arg(cache ? kSchemaVersion : kPlayerSchemaVersion))) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// LIMIT 0 makes SQLite resolve the table and each named column without reading a row, so a missing
// one shows as an error. Extra columns, column types and keys are not compared.
bool GameDatabase::tablesMatch(const Part &part)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    const auto matches = [&](const Table &table) {
        return q.exec(u"SELECT %1 FROM %2.%3 LIMIT 0"_s.arg(QLatin1StringView(table.columns), part.schema,
                                                            QLatin1StringView(table.name)));
    };
    if (&part == &m_cache)
        return std::all_of(std::begin(kCacheTables), std::end(kCacheTables), matches);
    return std::all_of(std::begin(kPlayerTables), std::end(kPlayerTables), matches);
}

// Runs the steps from the stored version upwards, each falling through to the next: a file of
// version 1 goes to 2 and then to 3. Each step commits with its own version number, so an upgrade
// interrupted between two steps goes on from there at the next opening.
bool GameDatabase::upgradeCache(int fromVersion)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    switch (fromVersion) {
    case 1: {
        // Version 1 kept the favourites and plays beside the cache: they move to the player's file
        // (carried over so that doing it twice adds nothing), then leave the cache.
        carryOver(m_cache.schema);
        if (!db.transaction())
            return false;
        if (!exec(u"DROP TABLE IF EXISTS cache.favourites"_s) || !exec(u"DROP TABLE IF EXISTS cache.plays"_s) ||
            !exec(u"PRAGMA cache.user_version = 2"_s)) {
            db.rollback();
            return false;
        }
        if (!db.commit())
            return false;
        [[fallthrough]];
    }
    case 2: {
        // Version 3 keeps each game's controls, screen and history text beside its other
        // information: the columns are added, empty until the information is read again.
        if (!db.transaction())
            return false;
        static const char *const kAdded[] = {"players INTEGER", "control TEXT",     "buttons INTEGER", "coins INTEGER",
                                             "screen TEXT",     "orientation TEXT", "history TEXT"};
        bool added = true;
        // SQLite adds one column per statement. Old rows hold NULL there, which loadInfo reads as
        // 0 or an empty text.
        for (const char *column : kAdded)
            added = added && exec(u"ALTER TABLE cache.games ADD COLUMN %1"_s.arg(QLatin1StringView(column)));
        if (!added || !exec(u"PRAGMA cache.user_version = 3"_s)) {
            db.rollback();
            return false;
        }
        if (!db.commit())
            return false;
        [[fallthrough]];
    }
    default: return true;
    }
}

// Copies favourites, plays and pins from an attached schema into the player's, and returns how
// many favourites and plays were really added. What the player's schema already holds wins, so
// repeating the copy changes nothing.
std::pair<qsizetype, qsizetype> GameDatabase::carryOver(const QString &sourceSchema)
{
    // Read row by row, so that what comes before a damaged page is kept, and written afterwards
    // (an error reading a damaged file can end the transaction it happened in).
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    std::vector<QVariantList> favouriteRows;
    std::vector<QVariantList> playRows;
    std::vector<QVariantList> pinRows;
    {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        // A table the source lacks makes exec fail and leaves its list empty, without stopping the
        // other two. The enclosing block destroys the query before anything is written, so nothing
        // still reads the source when its tables are dropped or it is detached.
        const auto readAll = [&](const QString &statement, int columns, std::vector<QVariantList> &rows) {
            if (!read.exec(statement.arg(sourceSchema)))
                return;
            while (read.next()) {
                QVariantList row;
                for (int i = 0; i < columns; ++i)
                    row << read.value(i);
                rows.push_back(std::move(row));
            }
            read.finish();
        };
        readAll(u"SELECT emulator_path, set_name, added FROM %1.favourites"_s, 3, favouriteRows);
        readAll(u"SELECT emulator_path, set_name, started, seconds FROM %1.plays"_s, 4, playRows);
        readAll(u"SELECT set_name, emulator_path FROM %1.pins"_s, 2, pinRows); // none before version 2
    }
    qsizetype favourites = 0;
    qsizetype plays = 0;
    db.transaction();
    {
        QSqlQuery write(db);
        write.prepare(u"INSERT OR IGNORE INTO %1.favourites (emulator_path, set_name, added) VALUES (?, ?, ?)"_s.arg(
            m_player.schema));
        for (const QVariantList &row : favouriteRows) {
            for (int i = 0; i < 3; ++i)
                write.bindValue(i, row[i]);
            // OR IGNORE lets a row that is already there succeed without effect, so the affected
            // count tells a new favourite from a known one.
            if (write.exec() && write.numRowsAffected() > 0)
                ++favourites;
        }
        // A play is the same play when its set, start and length are: carried over once.
        write.prepare(u"INSERT INTO %1.plays (emulator_path, set_name, started, seconds) SELECT ?, ?, ?, ? WHERE NOT "
                      "EXISTS (SELECT 1 FROM %1.plays WHERE emulator_path = ? AND set_name = ? AND started = ? AND "
                      "seconds = ?)"_s.arg(m_player.schema));
        for (const QVariantList &row : playRows) {
            // The four values are bound twice, at 0 to 3 for the insert and at 4 to 7 for the
            // comparison; set_name, for one, goes to 1 and 5. Two equal plays in the source also
            // become one.
            for (int i = 0; i < 4; ++i) {
                write.bindValue(i, row[i]);
                write.bindValue(i + 4, row[i]);
            }
            if (write.exec() && write.numRowsAffected() > 0)
                ++plays;
        }
        // A choice of build the file has already made for a set holds.
        write.prepare(u"INSERT OR IGNORE INTO %1.pins (set_name, emulator_path) VALUES (?, ?)"_s.arg(m_player.schema));
        for (const QVariantList &row : pinRows) {
            write.bindValue(0, row[0]);
            write.bindValue(1, row[1]);
            write.exec();
        }
    }
    // Without the commit nothing was carried over, so the counts told to the user must be zero.
    if (!db.commit())
        return {0, 0};
    return {favourites, plays};
}

// Attaches the file under a name of its own, copies through carryOver and detaches it again. A
// file that is missing or cannot be read in either way gives zero for both counts.
std::pair<qsizetype, qsizetype> GameDatabase::carryOverFile(const QString &path)
{
    // Read only, never changed: as it is (its log included), else as it lies on the disk.
    const QFileInfo file(path);
    if (!file.isFile())
        return {0, 0};
    // The first option reads through the write-ahead log and takes locks, which can fail in a
    // read-only folder or beside another program. The second takes no locks and passes over the
    // log, so changes that are still only in the log are not seen; hence the order.
    for (const QString &options : {u"mode=ro"_s, u"immutable=1"_s}) {
        if (!exec(u"ATTACH DATABASE %1 AS carried"_s.arg(quoted(fileUri(path, options)))))
            continue;
        // Attaching alone is not taken as proof: the file must answer a query before its tables
        // are copied. If it does not, the name is freed for the second try.
        if (!exec(u"SELECT count(*) FROM carried.sqlite_master"_s)) {
            exec(u"DETACH DATABASE carried"_s);
            continue;
        }
        const auto carried = carryOver(u"carried"_s);
        exec(u"DETACH DATABASE carried"_s);
        return carried;
    }
    return {0, 0};
}

// Renames the file and returns its new name, or nothing while the old file still stands in the
// way. A file that has vanished counts as moved, since a new one can then be made. QFile::rename
// does not overwrite, so an earlier set-aside file is kept.
std::optional<QString> GameDatabase::moveAside(Part &part)
{
    const QString aside = part.path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    if (!QFile::rename(part.path, aside) && QFileInfo::exists(part.path))
        return std::nullopt;
    // The log and journal go with their database under matching names: player.sqlite-wal becomes
    // the new name followed by -wal. Left behind, they would lie beside the new file that takes
    // the old name, and the old file would lose changes held only in its log.
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(part.path + suffix))
            QFile::rename(part.path + suffix, aside + suffix);
    }
    return aside;
}

// Attaches the player's file or, when that fails, memory filled with what can be read of the file.
// The state is Ready, Rebuilt or Unavailable as the branch decides, and the reason goes to say().
void GameDatabase::openPlayer()
{
    const bool existed = QFileInfo::exists(m_player.path);
    const QString file = QDir::toNativeSeparators(m_player.path);
    bool readFile = existed;
    switch (attachFile(m_player)) {
    case Opened::Ok: return;
    case Opened::Damaged:
        if (rebuildPlayer())
            return;
        readFile = false;
        break;
    case Opened::Unwritable:
        // Only this case sets the flag, because a lock or a read-only mark can go away while the
        // program runs. With it set, writeChange also queues what it puts in memory, and
        // writeWaitingChanges tries the file again.
        m_retryPlayerFile = true;
        say(u"Kivrel's file of your favourites and plays \"%1\" cannot be written (it is read-only, or another program "
            "holds it). What it holds is shown; your changes are kept until Kivrel ends, and written to it as soon as "
            "it can be written again."_s.arg(file));
        break;
    case Opened::Newer:
        say(u"Kivrel's file of your favourites and plays \"%1\" was made by a newer Kivrel and is left as it is. What "
            "it holds is shown; your changes are kept until Kivrel ends."_s.arg(file));
        break;
    case Opened::NotAFile:
        readFile = false;
        say(u"Kivrel's file of your favourites and plays \"%1\" cannot be used: it is not an ordinary file. Your "
            "favourites and plays of this session are kept until Kivrel ends."_s.arg(file));
        break;
    }
    m_player.state = State::Unavailable;
    attachInMemory(m_player);
    // The copy goes into the in-memory schema attached just above, so it has to come after it.
    if (readFile)
        carryOverFile(m_player.path);
}

// Called with the file detached, at opening or from settle(). Once the old file is out of the way,
// attachFile makes a new one under the same name, and carryOverFile fills it from the file set
// aside.
bool GameDatabase::rebuildPlayer()
{
    const QString file = QDir::toNativeSeparators(m_player.path);
    const std::optional<QString> aside = moveAside(m_player);
    if (aside && attachFile(m_player) == Opened::Ok) {
        const auto [favourites, plays] = carryOverFile(*aside);
        m_player.state = State::Rebuilt;
        say(u"Kivrel's file of your favourites and plays \"%1\" was damaged. It was moved aside as \"%2\" and a new "
            u"one "
            "begun with what could still be read of it: %3 favourites and %4 plays."_s.arg(
                file, QDir::toNativeSeparators(*aside), QString::number(favourites), QString::number(plays)));
        return true;
    }
    say(u"Kivrel's file of your favourites and plays \"%1\" is damaged and cannot be replaced. Your favourites and "
        "plays of this session are kept until Kivrel ends."_s.arg(file));
    return false;
}

// Begins the cache empty, with nothing carried over from the old one: its contents can be learnt
// again from the emulator, unlike the player's.
bool GameDatabase::rebuildCache()
{
    const std::optional<QString> aside = moveAside(m_cache);
    if (aside && attachFile(m_cache) == Opened::Ok) {
        m_cache.state = State::Rebuilt;
        say(u"Kivrel's game database was damaged. It was moved aside as \"%1\" and a new one begun: what Kivrel knew "
            "about the games is learnt again. Your favourites and plays are kept apart and were not touched."_s.arg(
                QDir::toNativeSeparators(*aside)));
        return true;
    }
    say(u"Kivrel's game database \"%1\" is damaged and cannot be replaced. What Kivrel learns about the games is kept "
        "until Kivrel ends."_s.arg(QDir::toNativeSeparators(m_cache.path)));
    return false;
}

// Follows openPlayer, with one difference: when the cache file cannot be used, its contents are
// not copied to memory, and the information is read again for this session.
void GameDatabase::openCache()
{
    const QString file = QDir::toNativeSeparators(m_cache.path);
    const QString kept = u" What Kivrel learns about the games is kept until Kivrel ends."_s;
    switch (attachFile(m_cache)) {
    case Opened::Ok: return;
    case Opened::Damaged: {
        // A cache of the older schema held the player's tables: what can be read of them is kept.
        carryOverFile(m_cache.path);
        if (rebuildCache())
            return;
        break;
    }
    case Opened::Unwritable:
        say(u"Kivrel's game database \"%1\" cannot be written (it is read-only, or another program holds it)."_s.arg(
                file) +
            kept);
        break;
    case Opened::Newer:
        say(u"Kivrel's game database \"%1\" was made by a newer Kivrel and is left as it is."_s.arg(file) + kept);
        break;
    case Opened::NotAFile:
        say(u"Kivrel's game database \"%1\" cannot be used: it is not an ordinary file."_s.arg(file) + kept);
        break;
    }
    m_cache.state = State::Unavailable;
    attachInMemory(m_cache);
}

// A text already waiting is not added twice, so a failure that repeats is told once until
// takeNotice() empties the list.
void GameDatabase::say(const QString &text)
{
    if (!m_notices.contains(text))
        m_notices << text;
}

// Gives the waiting texts as one, with blank lines between them, and clears the list, so each is
// handed out once.
std::optional<QString> GameDatabase::takeNotice()
{
    if (m_notices.isEmpty())
        return std::nullopt;
    return std::exchange(m_notices, {}).join(u"\n\n"_s);
}

// Settles, when a public call returns and its statements are done, a file found damaged during it.
class GameDatabase::Settle {
public:
    explicit Settle(GameDatabase &database) : m_database(database) {}
    // Locals are destroyed in reverse order. Methods therefore declare their Settle first, so that
    // this runs after their queries and inserts are gone; a statement still open would keep the
    // damaged schema from being detached.
    ~Settle() { m_database.settle(); }
    Settle(const Settle &) = delete;
    Settle &operator=(const Settle &) = delete;

private:
    GameDatabase &m_database;
};

// Each flag is cleared as it is read, so a rebuild is tried once for each damage found. The
// rollback ends a transaction that is still open, as SQLite does not detach inside one. If the
// rebuild fails, memory takes over under the same schema name.
void GameDatabase::settle()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (std::exchange(m_cacheDamaged, false)) {
        db.rollback();
        // Damaged while in use: moved aside and begun again, so the next write finds a database.
        detach(m_cache);
        if (!rebuildCache()) {
            m_cache.state = State::Unavailable;
            attachInMemory(m_cache);
        }
    }
    if (std::exchange(m_playerDamaged, false)) {
        db.rollback();
        detach(m_player);
        if (!rebuildPlayer()) {
            m_player.state = State::Unavailable;
            attachInMemory(m_player);
        }
    }
}

// Returns false in each case, so callers can return its result directly. Damage to a file is only
// flagged here, because the caller's statements are still open, and the notice comes later from
// the rebuild. An in-memory cache has no file to replace, so its errors go the ordinary way.
bool GameDatabase::cacheFailed(const QSqlError &error)
{
    if (!m_cache.inMemory && isDamage(error)) {
        m_cacheDamaged = true;
        return false;
    }
    // One notice for each object is enough: the cache is written often, and a full disk would
    // otherwise be reported at each store.
    if (!m_cacheWriteFailureSaid) {
        m_cacheWriteFailureSaid = true;
        const QString file = QDir::toNativeSeparators(m_cache.path);
        say(sqliteCode(error) == kSqliteReadOnly
                ? u"Kivrel's game database \"%1\" cannot be written (it is read-only)."_s.arg(file)
                : u"Kivrel's game database \"%1\" cannot be written: %2"_s.arg(file, writeFailure(error)));
    }
    return false;
}

// Finds the row of exactly this build, or makes one when create is set. An empty result means
// either unknown or failed; a failure has already been passed to cacheFailed, so callers do not
// report it again. The storing methods call this inside their transaction, so a new row is undone
// with the rest.
std::optional<qint64> GameDatabase::emulatorId(const EmulatorKey &emulator, bool create)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.prepare(u"SELECT id FROM cache.emulators WHERE path = ? AND size = ? AND modified = ?"_s);
    q.addBindValue(emulator.path);
    q.addBindValue(emulator.size);
    q.addBindValue(emulator.modified);
    if (!q.exec()) {
        cacheFailed(q.lastError());
        return std::nullopt;
    }
    if (q.next())
        return q.value(0).toLongLong();
    if (!create)
        return std::nullopt;
    q.prepare(u"INSERT INTO cache.emulators (path, size, modified) VALUES (?, ?, ?)"_s);
    q.addBindValue(emulator.path);
    q.addBindValue(emulator.size);
    q.addBindValue(emulator.modified);
    if (!q.exec()) {
        cacheFailed(q.lastError());
        return std::nullopt;
    }
    return q.lastInsertId().toLongLong();
}

// Replaces the listing of one build in a single transaction: rows of other builds at the path go,
// then this build's games, then the new ones are inserted. A failure at any step rolls back, so
// the listing stored before remains.
bool GameDatabase::storeInfo(const EmulatorKey &emulator, const InfoListing &listing, const QDateTime &readAt)
{
    const Settle settle(*this);
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return cacheFailed(db.lastError());
    QSqlQuery q(db);
    const auto fail = [&](const QSqlError &error) {
        db.rollback();
        return cacheFailed(error);
    };
    // Older builds at the same path go, with what was learnt of them.
    for (const char *table : {"games", "archives", "checks"}) {
        // These three tables know a build only by its number, which is looked up in emulators by
        // path. They must be emptied before the emulators rows go, or the lookup would find
        // nothing and the rows would stay behind.
        q.prepare(
            u"DELETE FROM cache.%1 WHERE emulator IN (SELECT id FROM cache.emulators WHERE path = ? AND NOT (size = ? "
            "AND modified = ?))"_s.arg(QLatin1StringView(table)));
        q.addBindValue(emulator.path);
        q.addBindValue(emulator.size);
        q.addBindValue(emulator.modified);
        if (!q.exec())
            return fail(q.lastError());
    }
    q.prepare(u"DELETE FROM cache.emulators WHERE path = ? AND NOT (size = ? AND modified = ?)"_s);
    q.addBindValue(emulator.path);
    q.addBindValue(emulator.size);
    q.addBindValue(emulator.modified);
    if (!q.exec())
        return fail(q.lastError());
    const std::optional<qint64> id = emulatorId(emulator, true);
    if (!id) {
        db.rollback();
        return false;
    }
    // Only the games are replaced. The build keeps its number, so archives and checks stored for
    // it stay valid.
    q.prepare(u"DELETE FROM cache.games WHERE emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec())
        return fail(q.lastError());
    q.prepare(u"UPDATE cache.emulators SET info_source = ?, info_read = ? WHERE id = ?"_s);
    q.addBindValue(int(listing.source));
    q.addBindValue(readAt.toMSecsSinceEpoch());
    q.addBindValue(*id);
    if (!q.exec())
        return fail(q.lastError());

    RowInsert insert(
        db, u"INSERT INTO cache.games (emulator, position, name, description, year, manufacturer, cloneof, romof, "
            "is_bios, driver_status, roms, players, control, buttons, coins, screen, orientation, history) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    qint64 position = 0;
    for (const GameInfo &g : listing.games) {
        const QByteArray roms = encodeRoms(g.roms);
        insert.bind(0, *id);
        // The position counts from 0 in the order of the listing. It is part of the primary key,
        // so equal set names do not collide, and loadInfo sorts by it to give the same order back.
        insert.bind(1, position++);
        insert.bind(2, g.name);
        insert.bind(3, g.description);
        insert.bind(4, g.year);
        insert.bind(5, g.manufacturer);
        insert.bind(6, g.cloneOf);
        insert.bind(7, g.romOf);
        insert.bind(8, g.isBios ? 1 : 0);
        insert.bind(9, g.driverStatus);
        insert.bind(10, roms);
        insert.bind(11, g.players);
        insert.bind(12, g.control);
        insert.bind(13, g.buttons);
        insert.bind(14, g.coins);
        insert.bind(15, g.screen);
        insert.bind(16, g.orientation);
        insert.bind(17, g.history);
        if (!insert.exec())
            return fail(insert.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

// Gives the listing stored for exactly this build, or nothing when the build is unknown, has only
// been checked, or cannot be read. The caller then has to read the information from the emulator.
std::optional<StoredInfo> GameDatabase::loadInfo(const EmulatorKey &emulator)
{
    const Settle settle(*this);
    const std::optional<qint64> id = emulatorId(emulator, false);
    if (!id)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT info_source, info_read FROM cache.emulators WHERE id = ?"_s);
    q.addBindValue(*id);
    if (!q.exec() || !q.next()) {
        cacheFailed(q.lastError());
        return std::nullopt;
    }
    if (q.isNull(1))
        return std::nullopt; // known only by its check
    StoredInfo info;
    // Any stored number other than that of ListClones is read as ListInfo, so an unexpected value
    // cannot become an invalid enumerator.
    info.listing.source =
        q.value(0).toInt() == int(InfoSource::ListClones) ? InfoSource::ListClones : InfoSource::ListInfo;
    info.readAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC);
    q.prepare(u"SELECT name, description, year, manufacturer, cloneof, romof, is_bios, driver_status, roms, players, "
              "control, buttons, coins, screen, orientation, history FROM cache.games WHERE emulator = ? ORDER BY "
              "position"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        cacheFailed(q.lastError());
        return std::nullopt;
    }
    while (q.next()) {
        GameInfo g;
        g.name = q.value(0).toString();
        g.description = q.value(1).toString();
        g.year = q.value(2).toString();
        g.manufacturer = q.value(3).toString();
        g.cloneOf = q.value(4).toString();
        g.romOf = q.value(5).toString();
        g.isBios = q.value(6).toInt() != 0;
        g.driverStatus = q.value(7).toString();
        g.players = q.value(9).toInt();
        g.control = q.value(10).toString();
        g.buttons = q.value(11).toInt();
        g.coins = q.value(12).toInt();
        g.screen = q.value(13).toString();
        g.orientation = q.value(14).toString();
        g.history = q.value(15).toString();
        // A game whose ROM list does not decode is left out and counted, and the rest of the
        // listing is still used. A NULL list fails too, as even an empty list is stored with its
        // four-byte count.
        if (!decodeRoms(q.value(8).toByteArray(), g.roms)) {
            ++info.listing.damagedBlocks;
            continue;
        }
        info.listing.games.push_back(std::move(g));
    }
    return info;
}

// Replaces the stamps and results of one build together, so that those of two different checks are
// not mixed. It may be the first thing stored for a build, in which case the new row has no
// info_read and loadInfo treats the build as not yet read.
bool GameDatabase::storeCheck(const EmulatorKey &emulator, const CheckState &state)
{
    const Settle settle(*this);
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return cacheFailed(db.lastError());
    const auto fail = [&](const QSqlError &error) {
        db.rollback();
        return cacheFailed(error);
    };
    const std::optional<qint64> id = emulatorId(emulator, true);
    if (!id) {
        db.rollback();
        return false;
    }
    QSqlQuery q(db);
    for (const char *table : {"archives", "checks"}) {
        q.prepare(u"DELETE FROM cache.%1 WHERE emulator = ?"_s.arg(QLatin1StringView(table)));
        q.addBindValue(*id);
        if (!q.exec())
            return fail(q.lastError());
    }
    {
        RowInsert insert(db, u"INSERT INTO cache.archives (emulator, set_name, zip_size, zip_time, folder_size, "
                             "folder_files, folder_time) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        for (auto it = state.stamps.constBegin(); it != state.stamps.constEnd(); ++it) {
            insert.bind(0, *id);
            insert.bind(1, it.key());
            insert.bind(2, it->zipSize);
            insert.bind(3, it->zipTime);
            insert.bind(4, it->folderSize);
            insert.bind(5, it->folderFiles);
            insert.bind(6, it->folderTime);
            if (!insert.exec())
                return fail(insert.lastError());
        }
    }
    RowInsert insert(db, u"INSERT INTO cache.checks (emulator, set_name, status, problems) VALUES (?, ?, ?, ?)"_s);
    for (auto it = state.results.constBegin(); it != state.results.constEnd(); ++it) {
        // Details are kept only for a bad set; for the other results the null array is stored as
        // NULL. The variable has to live until exec() below, as RowInsert binds its bytes without
        // copying them.
        const QByteArray problems = it->status == RomStatus::Bad ? encodeProblems(*it) : QByteArray();
        insert.bind(0, *id);
        insert.bind(1, it.key());
        insert.bind(2, qint64(it->status));
        insert.bind(3, problems);
        if (!insert.exec())
            return fail(insert.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

// An unknown build gives an empty state, the same as one that was never checked. Sets whose stored
// result is unusable are left out of the results, though their stamps are still returned.
CheckState GameDatabase::loadCheck(const EmulatorKey &emulator)
{
    const Settle settle(*this);
    CheckState state;
    const std::optional<qint64> id = emulatorId(emulator, false);
    if (!id)
        return state;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT set_name, zip_size, zip_time, folder_size, folder_files, folder_time FROM cache.archives WHERE "
              "emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        cacheFailed(q.lastError());
        return state;
    }
    while (q.next()) {
        Stamp s;
        s.zipSize = q.value(1).toLongLong();
        s.zipTime = q.value(2).toLongLong();
        s.folderSize = q.value(3).toLongLong();
        s.folderFiles = q.value(4).toLongLong();
        s.folderTime = q.value(5).toLongLong();
        state.stamps.insert(q.value(0).toString(), s);
    }
    q.prepare(u"SELECT set_name, status, problems FROM cache.checks WHERE emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        cacheFailed(q.lastError());
        // The stamps read so far are dropped as well: returned alone, they would describe archives
        // without the results that belong to them.
        return CheckState();
    }
    while (q.next()) {
        SetCheck check;
        const int status = q.value(1).toInt();
        // The number is tested against Good and Missing, used as the lowest and highest status,
        // before it is cast. A status added outside that range would be skipped here.
        if (status < int(RomStatus::Good) || status > int(RomStatus::Missing))
            continue; // not kept: checked again
        check.status = RomStatus(status);
        if (check.status == RomStatus::Bad && !decodeProblems(q.value(2).toByteArray(), check))
            continue;
        state.results.insert(q.value(0).toString(), check);
    }
    return state;
}

// Runs one change against the schema it is given, since the same change may go to the player's
// schema or to a file attached for a trial. It neither reports nor queues: the error goes back to
// the caller, which decides.
bool GameDatabase::applyChange(const QString &schema, const Change &change, QSqlError &error)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    switch (change.kind) {
    case Change::Mark:
        // A set marked twice keeps the time of its first mark, because the second insert is
        // ignored.
        q.prepare(
            u"INSERT OR IGNORE INTO %1.favourites (emulator_path, set_name, added) VALUES (?, ?, ?)"_s.arg(schema));
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        q.addBindValue(change.when);
        break;
    case Change::Unmark:
        q.prepare(u"DELETE FROM %1.favourites WHERE emulator_path = ? AND set_name = ?"_s.arg(schema));
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        break;
    case Change::Play:
        q.prepare(
            u"INSERT INTO %1.plays (emulator_path, set_name, started, seconds) VALUES (?, ?, ?, ?)"_s.arg(schema));
        q.addBindValue(change.emulatorPath);
        q.addBindValue(change.set);
        q.addBindValue(change.when);
        // A negative length is stored as zero, so it cannot reduce the total time: -5 becomes 0.
        q.addBindValue(std::max<qint64>(change.seconds, 0));
        break;
    case Change::Pin:
        // An empty path means the choice is withdrawn, so the row is deleted. Otherwise the set,
        // as the primary key, has one build, and a new choice replaces the old.
        if (change.emulatorPath.isEmpty()) {
            q.prepare(u"DELETE FROM %1.pins WHERE set_name = ?"_s.arg(schema));
            q.addBindValue(change.set);
        } else {
            q.prepare(u"INSERT OR REPLACE INTO %1.pins (set_name, emulator_path) VALUES (?, ?)"_s.arg(schema));
            q.addBindValue(change.set);
            q.addBindValue(change.emulatorPath);
        }
        break;
    }
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

// Writes the waiting changes in the order they were made, all or none. Order matters, as a mark
// and its removal may both be waiting; all or none matters because the list is tried again later,
// and a play already written would then be counted twice.
bool GameDatabase::applyWaiting(const QString &schema)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return false;
    QSqlError error;
    for (const Change &change : m_waiting) {
        if (!applyChange(schema, change, error)) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// True when nothing is left waiting. With the file in use the changes go straight to it; with
// memory in its place, they go to the file only if it was refused as unwritable at the start. A
// false result leaves the list untouched for the next try.
bool GameDatabase::writeWaitingChanges()
{
    if (m_waiting.empty())
        return true;
    if (!m_player.inMemory) {
        if (!applyWaiting(m_player.schema))
            return false;
        m_waiting.clear();
        return true;
    }
    if (!m_retryPlayerFile)
        return false;
    // The file refused at the start: when it takes them now, the changes are written there and the
    // file takes the place of the copy in memory.
    Part file{u"playerfile"_s, m_player.path};
    // The file is attached under a second name beside the in-memory schema, so while it still
    // refuses, what the player sees is not disturbed. Because the part is not m_cache, attachFile
    // tests it as the player's file.
    if (attachFile(file) != Opened::Ok)
        return false;
    const bool written = applyWaiting(file.schema);
    detach(file);
    if (!written)
        return false;
    m_waiting.clear();
    m_retryPlayerFile = false;
    // The copy in memory may go now: it held the file's contents and this session's changes, and
    // the file has just received those changes. Its schema name must be free before the file can
    // take it.
    detach(m_player);
    if (attachFile(m_player) == Opened::Ok) {
        m_player.state = State::Ready;
    } else {
        // If the file refuses this second time, memory is filled from it again, so the changes
        // just written are shown as well.
        attachInMemory(m_player);
        carryOverFile(m_player.path);
    }
    return true;
}

// The one way in for the player's changes. Earlier waiting changes are tried first, then this one.
// True means the change is in the schema now in use, which may be memory; false means it was put
// in m_waiting.
bool GameDatabase::writeChange(const Change &change)
{
    const Settle settle(*this);
    const bool earlierWaiting = !writeWaitingChanges();
    QSqlError error;
    // While a file in use still refuses earlier changes, the new one is not written ahead of them,
    // as an unmark could then be overtaken by the older mark. Memory already shows the earlier
    // changes, so there the new one is applied at once.
    if (!earlierWaiting || m_player.inMemory) {
        if (applyChange(m_player.schema, change, error)) {
            if (m_player.inMemory && m_retryPlayerFile)
                m_waiting.push_back(change); // shown from memory, and waits for the file
            return true;
        }
        if (!m_player.inMemory && isDamage(error)) {
            // Damaged while in use: begun again with what can be read, and the change waits for it.
            m_playerDamaged = true;
            m_waiting.push_back(change);
            return false;
        }
    } else {
        // The reason is given as database text, which writeFailure passes on as it stands because
        // the error has no code.
        error = QSqlError(QString(), u"earlier changes are still waiting"_s);
    }
    m_waiting.push_back(change);
    QString what;
    switch (change.kind) {
    case Change::Mark: what = u"your favourite mark on \"%1\""_s.arg(change.set); break;
    case Change::Unmark: what = u"taking the favourite mark off \"%1\""_s.arg(change.set); break;
    case Change::Play: what = u"your play of \"%1\""_s.arg(change.set); break;
    case Change::Pin: what = u"the build you chose for \"%1\""_s.arg(change.set); break;
    }
    say(u"Kivrel could not write %1 to \"%2\" (%3). It is kept and written with your next change or when Kivrel "
        "ends; if the file still refuses then, it is lost when Kivrel ends."_s.arg(
            what, QDir::toNativeSeparators(m_player.path), writeFailure(error)));
    return false;
}

// The time matters only for a mark; applyChange does not use it when it removes one.
bool GameDatabase::setFavourite(const QString &emulatorPath, const QString &set, bool favourite)
{
    return writeChange(
        {favourite ? Change::Mark : Change::Unmark, emulatorPath, set, QDateTime::currentSecsSinceEpoch(), 0});
}

bool GameDatabase::recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds)
{
    return writeChange({Change::Play, emulatorPath, set, started.toSecsSinceEpoch(), seconds});
}

// The player's counterpart of cacheFailed, for reading: damage to the file is flagged for Settle,
// and other errors pass without a notice. It adds none of its own because the rebuild tells the
// user.
bool GameDatabase::playerFailed(const QSqlError &error)
{
    if (!m_player.inMemory && isDamage(error))
        m_playerDamaged = true;
    return false;
}

// Time and length are zero because a pin stores neither. An empty path takes the choice away.
bool GameDatabase::setPin(const QString &set, const QString &emulatorPath)
{
    return writeChange({Change::Pin, emulatorPath, set, 0, 0});
}

// Maps each pinned set to the path of its chosen build. Sets without a choice are absent, and a
// failed query gives an empty map.
QHash<QString, QString> GameDatabase::pins()
{
    const Settle settle(*this);
    QHash<QString, QString> pins;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT set_name, emulator_path FROM %1.pins"_s.arg(m_player.schema))) {
        playerFailed(q.lastError());
        return pins;
    }
    while (q.next())
        pins.insert(q.value(0).toString(), q.value(1).toString());
    return pins;
}

// Merges two queries into one record per set: the first enters the favourites, the second adds
// play figures to those records or makes new ones. A set that is neither marked nor played does
// not appear. If the second query fails, the favourites found are still returned.
QHash<QString, PlayerRecord> GameDatabase::playerRecords(const QString &emulatorPath)
{
    const Settle settle(*this);
    QHash<QString, PlayerRecord> records;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.setForwardOnly(true);
    q.prepare(u"SELECT set_name FROM %1.favourites WHERE emulator_path = ?"_s.arg(m_player.schema));
    q.addBindValue(emulatorPath);
    if (!q.exec()) {
        playerFailed(q.lastError());
        return records;
    }
    while (q.next())
        records[q.value(0).toString()].favourite = true;
    q.prepare(u"SELECT set_name, count(*), total(seconds), max(started) FROM %1.plays WHERE emulator_path = ? GROUP "
              "BY set_name"_s.arg(m_player.schema));
    q.addBindValue(emulatorPath);
    if (!q.exec()) {
        playerFailed(q.lastError());
        return records;
    }
    while (q.next()) {
        PlayerRecord &r = records[q.value(0).toString()];
        r.timesPlayed = q.value(1).toLongLong();
        // SQLite's total() gives a floating-point number, so it is read as one and then cut to
        // whole seconds.
        r.totalSeconds = qint64(q.value(2).toDouble());
        r.lastPlayed = QDateTime::fromSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    }
    return records;
}

// Reads one set's record with a single row of four subqueries. That row comes back even for a set
// without entries, which gives no mark, no plays and zero seconds.
PlayerRecord GameDatabase::playerRecord(const QString &emulatorPath, const QString &set)
{
    const Settle settle(*this);
    PlayerRecord r;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.setForwardOnly(true);
    q.prepare(u"SELECT EXISTS (SELECT 1 FROM %1.favourites WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT count(*) FROM %1.plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT total(seconds) FROM %1.plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT max(started) FROM %1.plays WHERE emulator_path = ? AND set_name = ?)"_s.arg(m_player.schema));
    // Each of the four subqueries has its own path and set, in that order, so the pair is added
    // four times to fill eight places.
    for (int i = 0; i < 4; ++i) {
        q.addBindValue(emulatorPath);
        q.addBindValue(set);
    }
    if (!q.exec() || !q.next()) {
        playerFailed(q.lastError());
        return r;
    }
    r.favourite = q.value(0).toInt() != 0;
    r.timesPlayed = q.value(1).toLongLong();
    r.totalSeconds = qint64(q.value(2).toDouble());
    // max() over no plays is NULL, and reading that as 0 would show the start of 1970 as the last
    // play. The date is left unset instead.
    if (!q.isNull(3))
        r.lastPlayed = QDateTime::fromSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    return r;
}

} // namespace kivrel
