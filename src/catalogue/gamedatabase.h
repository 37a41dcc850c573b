#pragma once

#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

class QSqlError;

namespace kivrel {

// The emulator file what Kivrel learns belongs to: a new build of the emulator (another size or
// time) starts afresh.
struct EmulatorKey {
    QString path;         // the emulator file as Kivrel names it, the same text each time
    qint64 size = -1;     // -1 when the file cannot be found
    qint64 modified = -1; // its modification time, milliseconds since 1970 (UTC)

    // The key of a host file as it is now.
    static EmulatorKey of(const QString &hostPath);
    bool operator==(const EmulatorKey &) const = default;
};

// The game information as stored, and when it was read.
struct StoredInfo {
    InfoListing listing;
    QDateTime readAt; // UTC
};

// A player's own record of a set.
struct PlayerRecord {
    bool favourite = false;
    qint64 timesPlayed = 0;
    qint64 totalSeconds = 0;
    QDateTime lastPlayed; // when the last play began (UTC); invalid when never played

    bool operator==(const PlayerRecord &) const = default;
};

// Kivrel's database of what it learns (the emulator's game information, the ROM check's results
// and what the archives looked like) and of the player's own list (favourites and plays), one
// SQLite file in the user's data folder. The learnt part is kept by the emulator's path, size and
// time; the player's part by the emulator's path and the set's name alone, so that it outlives a
// new build of the emulator. Every write is one transaction.
//
// A database that cannot be used is never fatal: a damaged file is moved aside (kept, renamed) and
// a new one begun; one that cannot be written or is held by another program is left as it is and
// a database in memory stands in for this session. notice() says which, once. Not thread-safe:
// one object, used from one thread.
class GameDatabase {
public:
    enum class State {
        Ready,       // the file in its folder
        Rebuilt,     // the file was damaged, moved aside, and a new one begun
        Unavailable, // the file cannot be used: this session's findings live in memory only
    };

    static constexpr int kSchemaVersion = 1;

    // Opens the database file "kivrel.sqlite" in the folder (made when missing), making it when
    // it does not exist.
    explicit GameDatabase(const QString &folder = defaultFolder());
    ~GameDatabase();
    GameDatabase(const GameDatabase &) = delete;
    GameDatabase &operator=(const GameDatabase &) = delete;

    // "<the user's data folder>/Kivrel" (on Linux ~/.local/share/Kivrel).
    static QString defaultFolder();
    QString filePath() const { return m_path; }
    QString folder() const { return m_folder; }
    State state() const { return m_state; }

    // What the user should be told about the database, once: the first call after a problem gives
    // the words, later calls nothing until another problem.
    std::optional<QString> takeNotice();

    // The game information of the emulator: stored in place of what was known of it, and of
    // older builds at the same path (their checks go with them; favourites and plays stay).
    bool storeInfo(const EmulatorKey &emulator, const InfoListing &listing, const QDateTime &readAt);
    std::optional<StoredInfo> loadInfo(const EmulatorKey &emulator);

    // The ROM check's results and stamps, in place of the previous ones. Needs the information
    // stored first.
    bool storeCheck(const EmulatorKey &emulator, const CheckState &state);
    CheckState loadCheck(const EmulatorKey &emulator);

    // The player's list, by the emulator's path and the set.
    bool setFavourite(const QString &emulatorPath, const QString &set, bool favourite);
    bool recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds);
    PlayerRecord playerRecord(const QString &emulatorPath, const QString &set);
    // Every set with a record (a favourite or at least one play).
    QHash<QString, PlayerRecord> playerRecords(const QString &emulatorPath);

private:
    enum class Opened { Ok, Damaged, Unwritable, Newer };
    Opened openFile();
    void openInMemory();
    bool createSchema();
    bool moveAside();
    void closeConnection();
    std::optional<qint64> emulatorId(const EmulatorKey &emulator, bool create);
    // Records a failed statement: the notice, and a damaged file moved aside and rebuilt.
    bool failed(const QSqlError &error);

    QString m_folder;
    QString m_path;
    QString m_connection;
    State m_state = State::Ready;
    std::optional<QString> m_notice;
    bool m_writeFailureSaid = false;
};

} // namespace kivrel
