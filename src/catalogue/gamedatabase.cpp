#include "catalogue/gamedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtEndian>

#include <atomic>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// SQLite's primary result codes, as QSqlError's native code gives them (extended codes carry
// them in their low byte).
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteReadOnly = 8;

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

const char *const kSchema[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)",
    // One row for each build of the emulator Kivrel has learnt about.
    "CREATE TABLE emulators (id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL, "
    "modified INTEGER NOT NULL, info_source INTEGER, info_read INTEGER, UNIQUE (path, size, modified))",
    // Its games in the order of its information; the ROM files of a set, always read and written
    // together, in one value (see encodeRoms).
    "CREATE TABLE games (emulator INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, "
    "description TEXT, year TEXT, manufacturer TEXT, cloneof TEXT, romof TEXT, is_bios INTEGER NOT NULL, "
    "driver_status TEXT, roms BLOB, PRIMARY KEY (emulator, position)) WITHOUT ROWID",
    // What each set's archive and folder looked like at the last check, and its result.
    "CREATE TABLE archives (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, zip_size INTEGER, zip_time INTEGER, "
    "folder_size INTEGER, folder_files INTEGER, folder_time INTEGER, PRIMARY KEY (emulator, set_name)) "
    "WITHOUT ROWID",
    "CREATE TABLE checks (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, status INTEGER NOT NULL, "
    "problems BLOB, PRIMARY KEY (emulator, set_name)) WITHOUT ROWID",
    // The player's own: by the emulator's path and the set, whatever build of it.
    "CREATE TABLE favourites (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, added INTEGER NOT NULL, "
    "PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID",
    "CREATE TABLE plays (id INTEGER PRIMARY KEY, emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, "
    "started INTEGER NOT NULL, seconds INTEGER NOT NULL)",
    "CREATE INDEX plays_by_set ON plays (emulator_path, set_name)",
};

// A small binary writer and a bounded reader for the values that hold lists.
class Writer {
public:
    void u8(quint8 v) { m_bytes += char(v); }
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
    void bytes(QByteArrayView v)
    {
        u32(quint32(v.size()));
        m_bytes += v;
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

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

QByteArray encodeRoms(const std::vector<RomFile> &roms)
{
    Writer w;
    w.u32(quint32(roms.size()));
    for (const RomFile &r : roms) {
        w.bytes(r.name);
        w.bytes(r.merge);
        w.i64(r.size);
        w.u32(r.crc);
        w.u8(quint8((r.hasCrc ? 1 : 0) | (r.noDump ? 2 : 0)));
    }
    return w.take();
}

bool decodeRoms(QByteArrayView bytes, std::vector<RomFile> &roms)
{
    Reader r(bytes);
    const quint32 count = r.u32();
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

bool decodeProblems(QByteArrayView bytes, SetCheck &check)
{
    Reader r(bytes);
    const quint32 problems = r.u32();
    if (problems > quint32(kMaxRomsPerGame))
        return false;
    check.problems.resize(problems);
    for (RomProblem &p : check.problems) {
        const quint8 kind = r.u8();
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
    for (quint32 i = 0; i < damaged && r.ok(); ++i)
        check.damaged << QString::fromUtf8(r.bytes());
    return r.ok() && r.atEnd();
}

} // namespace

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
    static std::atomic<int> connections = 0;
    m_connection = u"kivrel-games-%1"_s.arg(++connections);
    m_path = QDir(folder).filePath(u"kivrel.sqlite"_s);
    if (!QDir().mkpath(folder)) {
        m_notice = u"Kivrel's game database cannot be kept: the folder \"%1\" cannot be made. What Kivrel learns "
                   "about the games and your favourites and plays are kept until Kivrel ends."_s.arg(folder);
        openInMemory();
        return;
    }
    switch (openFile()) {
    case Opened::Ok: return;
    case Opened::Damaged:
        if (moveAside() && openFile() == Opened::Ok) {
            m_state = State::Rebuilt;
            return;
        }
        m_notice.reset();
        break;
    case Opened::Unwritable:
        m_notice = u"Kivrel's game database \"%1\" cannot be written (it is read-only, or another program holds "
                   "it). What Kivrel learns about the games and your favourites and plays are kept until Kivrel "
                   "ends."_s.arg(QDir::toNativeSeparators(m_path));
        break;
    case Opened::Newer:
        m_notice = u"Kivrel's game database \"%1\" was made by a newer Kivrel and is left as it is. What Kivrel "
                   "learns about the games and your favourites and plays are kept until Kivrel ends."_s.arg(
                       QDir::toNativeSeparators(m_path));
        break;
    }
    if (!m_notice)
        m_notice = u"Kivrel's game database \"%1\" cannot be used. What Kivrel learns about the games and your "
                   "favourites and plays are kept until Kivrel ends."_s.arg(QDir::toNativeSeparators(m_path));
    openInMemory();
}

GameDatabase::~GameDatabase()
{
    closeConnection();
}

void GameDatabase::closeConnection()
{
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

GameDatabase::Opened GameDatabase::openFile()
{
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=2000"_s);
    if (!db.open())
        return Opened::Unwritable;
    QSqlQuery q(db);
    if (!q.exec(u"PRAGMA user_version"_s) || !q.next())
        return isDamage(q.lastError()) ? Opened::Damaged : Opened::Unwritable;
    const int version = q.value(0).toInt();
    q.finish();
    if (version > kSchemaVersion)
        return Opened::Newer;
    if (version == 0) {
        // A new file, or one that is not Kivrel's: a file with tables of another program is damaged.
        if (!q.exec(u"SELECT count(*) FROM sqlite_master"_s) || !q.next())
            return isDamage(q.lastError()) ? Opened::Damaged : Opened::Unwritable;
        if (q.value(0).toInt() != 0)
            return Opened::Damaged;
        q.finish();
        if (!createSchema())
            return isDamage(db.lastError()) ? Opened::Damaged : Opened::Unwritable;
    }
    q.exec(u"PRAGMA synchronous = NORMAL"_s);
    // Whether the file can be written is tried, not assumed: the time of this opening is noted.
    if (!q.exec(u"INSERT OR REPLACE INTO meta (key, value) VALUES ('opened', datetime('now'))"_s))
        return isDamage(q.lastError()) ? Opened::Damaged : Opened::Unwritable;
    return Opened::Ok;
}

bool GameDatabase::createSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    for (const char *statement : kSchema) {
        if (!q.exec(QString::fromLatin1(statement))) {
            db.rollback();
            return false;
        }
    }
    if (!q.exec(u"PRAGMA user_version = %1"_s.arg(kSchemaVersion))) {
        db.rollback();
        return false;
    }
    return db.commit();
}

void GameDatabase::openInMemory()
{
    closeConnection();
    m_state = State::Unavailable;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(u":memory:"_s);
    if (db.open())
        createSchema();
}

bool GameDatabase::moveAside()
{
    closeConnection();
    const QString aside = m_path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    if (!QFile::rename(m_path, aside) && QFileInfo::exists(m_path))
        return false;
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, aside + suffix);
    }
    m_notice = u"Kivrel's game database was damaged. It was moved aside as \"%1\" and a new one begun: what Kivrel "
               "knew about the games is learnt again; favourites and plays kept in it are not in the new one."_s.arg(
                   QDir::toNativeSeparators(aside));
    return true;
}

bool GameDatabase::failed(const QSqlError &error)
{
    if (m_state != State::Unavailable && isDamage(error)) {
        // Damaged while in use: moved aside and begun again, so the next write finds a database.
        if (moveAside() && openFile() == Opened::Ok) {
            m_state = State::Rebuilt;
            return false;
        }
        m_notice =
            u"Kivrel's game database \"%1\" is damaged and cannot be replaced. What Kivrel learns about the "
            "games and your favourites and plays are kept until Kivrel ends."_s.arg(QDir::toNativeSeparators(m_path));
        openInMemory();
        return false;
    }
    if (!m_writeFailureSaid) {
        m_writeFailureSaid = true;
        m_notice = u"Kivrel's game database \"%1\" cannot be written: %2"_s.arg(QDir::toNativeSeparators(m_path),
                                                                                error.text());
        if (sqliteCode(error) == kSqliteReadOnly)
            m_notice = u"Kivrel's game database \"%1\" cannot be written (it is read-only)."_s.arg(
                QDir::toNativeSeparators(m_path));
    }
    return false;
}

std::optional<QString> GameDatabase::takeNotice()
{
    return std::exchange(m_notice, std::nullopt);
}

std::optional<qint64> GameDatabase::emulatorId(const EmulatorKey &emulator, bool create)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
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

bool GameDatabase::storeInfo(const EmulatorKey &emulator, const InfoListing &listing, const QDateTime &readAt)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failed(db.lastError());
    QSqlQuery q(db);
    const auto fail = [&](const QSqlError &error) {
        db.rollback();
        return failed(error);
    };
    // Older builds at the same path go, with what was learnt of them.
    for (const char *table : {"games", "archives", "checks"}) {
        q.prepare(u"DELETE FROM %1 WHERE emulator IN (SELECT id FROM emulators WHERE path = ? AND NOT (size = ? "
                  "AND modified = ?))"_s.arg(QLatin1StringView(table)));
        q.addBindValue(emulator.path);
        q.addBindValue(emulator.size);
        q.addBindValue(emulator.modified);
        if (!q.exec())
            return fail(q.lastError());
    }
    q.prepare(u"DELETE FROM emulators WHERE path = ? AND NOT (size = ? AND modified = ?)"_s);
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
    q.prepare(u"DELETE FROM games WHERE emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec())
        return fail(q.lastError());
    q.prepare(u"UPDATE emulators SET info_source = ?, info_read = ? WHERE id = ?"_s);
    q.addBindValue(int(listing.source));
    q.addBindValue(readAt.toMSecsSinceEpoch());
    q.addBindValue(*id);
    if (!q.exec())
        return fail(q.lastError());

    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO games (emulator, position, name, description, year, manufacturer, cloneof, romof, "
                   "is_bios, driver_status, roms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    qint64 position = 0;
    for (const GameInfo &g : listing.games) {
        insert.bindValue(0, *id);
        insert.bindValue(1, position++);
        insert.bindValue(2, g.name);
        insert.bindValue(3, g.description);
        insert.bindValue(4, g.year);
        insert.bindValue(5, g.manufacturer);
        insert.bindValue(6, g.cloneOf);
        insert.bindValue(7, g.romOf);
        insert.bindValue(8, g.isBios ? 1 : 0);
        insert.bindValue(9, g.driverStatus);
        insert.bindValue(10, encodeRoms(g.roms));
        if (!insert.exec())
            return fail(insert.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

std::optional<StoredInfo> GameDatabase::loadInfo(const EmulatorKey &emulator)
{
    const std::optional<qint64> id = emulatorId(emulator, false);
    if (!id)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT info_source, info_read FROM emulators WHERE id = ?"_s);
    q.addBindValue(*id);
    if (!q.exec() || !q.next()) {
        failed(q.lastError());
        return std::nullopt;
    }
    if (q.isNull(1))
        return std::nullopt; // known only by its check
    StoredInfo info;
    info.listing.source =
        q.value(0).toInt() == int(InfoSource::ListClones) ? InfoSource::ListClones : InfoSource::ListInfo;
    info.readAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC);
    q.prepare(u"SELECT name, description, year, manufacturer, cloneof, romof, is_bios, driver_status, roms FROM "
              "games WHERE emulator = ? ORDER BY position"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        failed(q.lastError());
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
        if (!decodeRoms(q.value(8).toByteArray(), g.roms)) {
            ++info.listing.damagedBlocks;
            continue;
        }
        info.listing.games.push_back(std::move(g));
    }
    return info;
}

bool GameDatabase::storeCheck(const EmulatorKey &emulator, const CheckState &state)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failed(db.lastError());
    const auto fail = [&](const QSqlError &error) {
        db.rollback();
        return failed(error);
    };
    const std::optional<qint64> id = emulatorId(emulator, true);
    if (!id) {
        db.rollback();
        return false;
    }
    QSqlQuery q(db);
    for (const char *table : {"archives", "checks"}) {
        q.prepare(u"DELETE FROM %1 WHERE emulator = ?"_s.arg(QLatin1StringView(table)));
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
    q.prepare(u"INSERT INTO checks (emulator, set_name, status, problems) VALUES (?, ?, ?, ?)"_s);
    for (auto it = state.results.constBegin(); it != state.results.constEnd(); ++it) {
        q.bindValue(0, *id);
        q.bindValue(1, it.key());
        q.bindValue(2, int(it->status));
        q.bindValue(3, it->status == RomStatus::Bad ? encodeProblems(*it) : QByteArray());
        if (!q.exec())
            return fail(q.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

CheckState GameDatabase::loadCheck(const EmulatorKey &emulator)
{
    CheckState state;
    const std::optional<qint64> id = emulatorId(emulator, false);
    if (!id)
        return state;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT set_name, zip_size, zip_time, folder_size, folder_files, folder_time FROM archives WHERE "
              "emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        failed(q.lastError());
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
    q.prepare(u"SELECT set_name, status, problems FROM checks WHERE emulator = ?"_s);
    q.addBindValue(*id);
    if (!q.exec()) {
        failed(q.lastError());
        return CheckState();
    }
    while (q.next()) {
        SetCheck check;
        const int status = q.value(1).toInt();
        if (status < int(RomStatus::Good) || status > int(RomStatus::Missing))
            continue; // not kept: checked again
        check.status = RomStatus(status);
        if (check.status == RomStatus::Bad && !decodeProblems(q.value(2).toByteArray(), check))
            continue;
        state.results.insert(q.value(0).toString(), check);
    }
    return state;
}

bool GameDatabase::setFavourite(const QString &emulatorPath, const QString &set, bool favourite)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (favourite) {
        q.prepare(u"INSERT OR IGNORE INTO favourites (emulator_path, set_name, added) VALUES (?, ?, ?)"_s);
        q.addBindValue(emulatorPath);
        q.addBindValue(set);
        q.addBindValue(QDateTime::currentSecsSinceEpoch());
    } else {
        q.prepare(u"DELETE FROM favourites WHERE emulator_path = ? AND set_name = ?"_s);
        q.addBindValue(emulatorPath);
        q.addBindValue(set);
    }
    return q.exec() || failed(q.lastError());
}

bool GameDatabase::recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(u"INSERT INTO plays (emulator_path, set_name, started, seconds) VALUES (?, ?, ?, ?)"_s);
    q.addBindValue(emulatorPath);
    q.addBindValue(set);
    q.addBindValue(started.toSecsSinceEpoch());
    q.addBindValue(std::max<qint64>(seconds, 0));
    return q.exec() || failed(q.lastError());
}

QHash<QString, PlayerRecord> GameDatabase::playerRecords(const QString &emulatorPath)
{
    QHash<QString, PlayerRecord> records;
    QSqlQuery q(QSqlDatabase::database(m_connection));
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
    return records;
}

PlayerRecord GameDatabase::playerRecord(const QString &emulatorPath, const QString &set)
{
    PlayerRecord r;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.setForwardOnly(true);
    q.prepare(u"SELECT EXISTS (SELECT 1 FROM favourites WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT count(*) FROM plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT total(seconds) FROM plays WHERE emulator_path = ? AND set_name = ?), "
              "(SELECT max(started) FROM plays WHERE emulator_path = ? AND set_name = ?)"_s);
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
    if (!q.isNull(3))
        r.lastPlayed = QDateTime::fromSecsSinceEpoch(q.value(3).toLongLong(), Qt::UTC);
    return r;
}

} // namespace kivrel
