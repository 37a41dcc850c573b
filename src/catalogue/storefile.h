#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kivrel {

// What became of a store's file at its opening.
enum class StoreState {
    Ready,       // the file in its folder
    Rebuilt,     // the file was damaged, moved aside, and a new one begun
    Unavailable, // the file cannot be written: this session's changes live in memory
};

// One SQLite file of Kivrel's, on a Qt SQL connection of its own, for the store that owns it (used
// on that store's thread only). Its schema is the numbered files of a folder of the resources
// (":/schema/cache/1.sql", "2.sql", …): a new file runs them all, an older one those after its
// version (PRAGMA user_version), in order, each in one transaction with the version it makes. The
// file is in write-ahead-log mode with a busy timeout, so that two Kivrels can share it.
class StoreFile {
public:
    enum class Opened {
        Ok,
        Damaged,    // not a database, a database of another program, or tables not as Kivrel made them
        Unwritable, // read-only, or held by another program
        Newer,      // made by a newer Kivrel
        NotAFile,   // a folder, a device, a pipe, a link that leads nowhere
    };
    // A table as this version of Kivrel reads it: its name and the columns its statements name.
    struct Table {
        QString name;
        QString columns;
    };
    struct Schema {
        QString folder;             // in the resources: ":/schema/cache"
        int latest = 0;             // the number of its last file
        std::vector<Table> tables;  // what every statement of the store names
        bool checkWhole = false;    // looked through whole at the opening (a small, precious file)
        bool remakeMissing = false; // a missing table is made again rather than the file damaged
    };

    StoreFile(const QString &path, Schema schema);
    ~StoreFile();
    StoreFile(const StoreFile &) = delete;
    StoreFile &operator=(const StoreFile &) = delete;

    QString path() const { return m_path; }
    bool inMemory() const { return m_inMemory; }
    bool isOpen() const { return m_open; }
    // The connection (open while isOpen()).
    QSqlDatabase database() const;

    // Opens the file, making it or upgrading its schema in place; closed again unless Ok.
    Opened openFile();
    // Opens a new, empty database of the latest schema in memory in the file's place.
    void openInMemory();
    void close();
    // Moves the file and its logs aside ("<file>.damaged-<time>"); the name they were given.
    std::optional<QString> moveAside();

    // Runs one statement; false when it failed.
    bool exec(const QString &statement);

    // What SQLite's error means for Kivrel.
    static bool isDamage(const QSqlError &error);
    static bool isReadOnly(const QSqlError &error);
    // Why a write failed, as the user is told.
    static QString writeFailure(const QSqlError &error);
    // A file as SQLite's URI names it, with its options ("mode=ro"), quoted for a statement.
    static QString quotedUri(const QString &path, const QString &options = QString());

private:
    void openConnection(const QString &name);
    // The version, the upgrade and the tables of the file just opened.
    Opened takeFile();
    bool runSchemaFiles(int from, int to);
    bool tablesMatch();

    QString m_path;
    Schema m_schema;
    QString m_connection;
    bool m_open = false;
    bool m_inMemory = false;
    QSqlError m_lastError; // of the schema file that failed
};

// Settles, when a store's verb returns and its statements are done, a file found damaged during
// it, and tells what there is to tell (the store's settle(), takeNotice() and notice()).
template <typename Store>
class SettleOnReturn {
public:
    explicit SettleOnReturn(Store &store) : m_store(store) {}
    ~SettleOnReturn()
    {
        m_store.settle();
        if (const QString text = m_store.takeNotice(); !text.isEmpty())
            emit m_store.notice(text);
    }
    SettleOnReturn(const SettleOnReturn &) = delete;
    SettleOnReturn &operator=(const SettleOnReturn &) = delete;

private:
    Store &m_store;
};

} // namespace kivrel
