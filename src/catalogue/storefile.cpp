/*
 * Opens one SQLite file through a named Qt connection, brings its tables up to date from numbered
 * schema files, and sorts what goes wrong into a few outcomes the caller can act on. openFile
 * makes the connection and leaves the tests to takeFile; any result but Ok closes the connection
 * again. Moving a file aside and working in memory instead are separate steps, left to the caller.
 * A failed schema statement's error travels in m_lastError, because the rollback comes between the
 * failure and the look at it.
 */
#include "catalogue/storefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// SQLite's primary result codes, as QSqlError's native code gives them (extended codes carry
// them in their low byte).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The low byte is the primary code: 264 (read-only, extended) gives 264 & 0xFF = 8. Without a
    // numeric code the result is -1, which equals none of the constants.
    return ok ? code & 0xFF : -1;
}

// The statements of a schema file: separated by a semicolon at a line's end, comments left out.
QStringList statementsOf(const QString &file)
{
    QFile f(file);
    // An unreadable file gives an empty list, which runSchemaFiles counts as a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (!line.trimmed().startsWith(u"--"_s))
            lines << line;
    }
    QStringList statements;
    // A semicolon at a line's end cuts even inside a trigger's body, so schema files must not have
    // one there.
    for (const QString &statement : lines.join(u'\n').split(u";\n"_s)) {
        QString text = statement.trimmed();
        if (text.endsWith(u';'))
            text.chop(1);
        if (!text.isEmpty())
            statements << text;
    }
    return statements;
}

} // namespace

StoreFile::StoreFile(const QString &path, Schema schema) : m_path(path), m_schema(std::move(schema))
{
    // Qt keeps connections by name for the whole process, so each object needs its own name; the
    // counter is atomic so that objects made on different threads get different ones.
    static std::atomic<int> connections = 0;
    m_connection = u"kivrel-store-%1"_s.arg(++connections);
}

StoreFile::~StoreFile()
{
    close();
}

QSqlDatabase StoreFile::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

void StoreFile::openConnection(const QString &name)
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(name);
    // A lock held elsewhere is waited for up to 2000 ms before a statement fails as busy. The URI
    // option lets SQL on this connection name files in the form quotedUri builds.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_URI"_s);
    m_open = db.open();
}

void StoreFile::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        // The handle is a temporary, gone before removeDatabase runs; Qt wants no handle or query
        // of the connection left by then.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

bool StoreFile::exec(const QString &statement)
{
    QSqlQuery q(database());
    return q.exec(statement);
}

// Each version has its own transaction, with user_version set inside it. Going from 2 to 4, a
// failure in 4.sql leaves the file complete at version 3, and the next opening goes on from there.
bool StoreFile::runSchemaFiles(int from, int to)
{
    QSqlDatabase db = database();
    for (int version = from; version <= to; ++version) {
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        const QStringList statements = statementsOf(u"%1/%2.sql"_s.arg(m_schema.folder).arg(version));
        bool done = !statements.isEmpty();
        for (const QString &statement : statements) {
            done = done && q.exec(statement);
            if (!done)
                break;
        }
        if (!done || !q.exec(u"PRAGMA user_version = %1"_s.arg(version))) {
            const QSqlError error = q.lastError();
            q.finish();
            db.rollback();
            m_lastError = error; // the failed statement's, which the caller looks at
            return false;
        }
        q.finish();
        if (!db.commit())
            return false;
    }
    return true;
}

bool StoreFile::tablesMatch()
{
    QSqlQuery q(database());
    return std::all_of(m_schema.tables.begin(), m_schema.tables.end(), [&](const Table &table) {
        // LIMIT 0 fetches no rows, but SQLite still refuses the statement when the table or a
        // named column is missing.
        return q.exec(u"SELECT %1 FROM %2 LIMIT 0"_s.arg(table.columns, table.name));
    });
}

StoreFile::Opened StoreFile::openFile()
{
    m_inMemory = false;
    const QFileInfo file(m_path);
    // exists() follows links and is false for a dangling one, hence isSymLink. Where nothing
    // stands at all, SQLite makes the file.
    if ((file.exists() || file.isSymLink()) && !file.isFile())
        return Opened::NotAFile;
    openConnection(m_path);
    const Opened opened = takeFile();
    if (opened != Opened::Ok)
        close(); // once its statements are gone
    return opened;
}

StoreFile::Opened StoreFile::takeFile()
{
    QSqlDatabase db = database();
    const auto refuse = [](Opened why) { return why; };
    const auto failure = [&](const QSqlError &error) {
        return refuse(isDamage(error) ? Opened::Damaged : Opened::Unwritable);
    };
    if (!m_open)
        return failure(db.lastError());
    QSqlQuery q(db);
    // SQLite reads the file at the first statement, not at open, so a file that is no database
    // shows itself here.
    if (!q.exec(u"PRAGMA user_version"_s) || !q.next())
        return failure(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    // Tested before anything is written, so a newer file keeps its contents as they are.
    if (version > m_schema.latest)
        return refuse(Opened::Newer);
    if (version == 0) {
        // A new file, or one that is not Kivrel's: a file with tables of another program is damaged.
        if (!q.exec(u"SELECT count(*) FROM sqlite_master"_s) || !q.next())
            return failure(q.lastError());
        if (q.value(0).toInt() != 0)
            return refuse(Opened::Damaged);
        q.finish();
        exec(u"PRAGMA journal_mode = WAL"_s);
    }
    // Cleared because a transaction that cannot begin or commit leaves m_lastError alone; the
    // connection's own error is then used, not an older one.
    m_lastError = QSqlError();
    if (version < m_schema.latest && !runSchemaFiles(version + 1, m_schema.latest))
        return failure(m_lastError.isValid() ? m_lastError : db.lastError());
    if (m_schema.checkWhole) {
        // Looked through whole, so that damage is found while what can be read is carried over,
        // not later.
        if (!q.exec(u"PRAGMA quick_check"_s) || !q.next())
            return failure(q.lastError());
        if (q.value(0).toString() != u"ok"_s)
            return refuse(Opened::Damaged);
        q.finish();
    }
    if (!tablesMatch()) {
        // Missing tables are made again (every schema file makes its tables only when missing);
        // a table that is not as Kivrel made it means the file is damaged.
        if (!m_schema.remakeMissing || !runSchemaFiles(1, m_schema.latest) || !tablesMatch())
            return refuse(Opened::Damaged);
    }
    exec(u"PRAGMA journal_mode = WAL"_s);
    // Holds for this connection alone, so it is set at every opening. With WAL, a power cut may
    // lose the last commits but does not damage the file.
    exec(u"PRAGMA synchronous = NORMAL"_s);
    // Whether the file can be written is tried, not assumed: the time of this opening is noted.
    if (!q.exec(u"INSERT OR REPLACE INTO meta (key, value) VALUES ('opened', datetime('now'))"_s))
        return failure(q.lastError());
    return Opened::Ok;
}

void StoreFile::openInMemory()
{
    // Every in-memory database starts empty and goes with its connection, so the schema runs from
    // 1.
    openConnection(u":memory:"_s);
    m_inMemory = true;
    runSchemaFiles(1, m_schema.latest);
}

std::optional<QString> StoreFile::moveAside()
{
    close();
    const QString aside = m_path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    // A failed rename still counts as done when nothing is left at the old path.
    if (!QFile::rename(m_path, aside) && QFileInfo::exists(m_path))
        return std::nullopt;
    // These take the new name too, so SQLite still finds them beside the moved file and does not
    // apply them to a new one at the old path.
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, aside + suffix);
    }
    return aside;
}

bool StoreFile::isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

bool StoreFile::isReadOnly(const QSqlError &error)
{
    return sqliteCode(error) == kSqliteReadOnly;
}

QString StoreFile::writeFailure(const QSqlError &error)
{
    switch (sqliteCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked: return QCoreApplication::translate("StoreFile", "another program holds the file");
    case kSqliteReadOnly: return QCoreApplication::translate("StoreFile", "the file is read-only");
    case kSqliteFull: return QCoreApplication::translate("StoreFile", "the disk is full");
    default: return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
}

QString StoreFile::quotedUri(const QString &path, const QString &options)
{
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (!options.isEmpty())
        uri += u'?' + options;
    uri.replace(u"'"_s, u"''"_s);
    return u'\'' + uri + u'\'';
}

} // namespace kivrel
