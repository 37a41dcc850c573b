#pragma once

#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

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

// Kivrel's database, two SQLite files in the user's data folder behind one connection:
// - "kivrel.sqlite", the cache of what Kivrel learns (the emulator's game information, the ROM
//   check's results and what the archives looked like), kept by the emulator's path, size and
//   time. A rebuild or a check makes all of it again, so a damaged cache is moved aside and begun
//   anew, and one that cannot be written is stood in for by one in memory.
// - "player.sqlite", the player's own (favourites and plays, and whatever else the player makes),
//   kept by the emulator's path and the set's name alone, so that it outlives a new build of the
//   emulator. Nothing that happens to the cache touches it. A damaged player file is moved aside
//   and a new one begun with what SQLite can still read of it; one that cannot be written is read
//   into memory, and the player's changes wait there and are written as soon as the file takes
//   them again (at the latest when the database closes).
// Both files are in write-ahead-log mode with a busy timeout, so that two Kivrels can share them,
// and each carries its schema's version, upgraded in place. Every write is one transaction.
//
// notice() says what the user should know (a file moved aside, kept in memory, a change that
// waits), once. Not thread-safe: one object, used from one thread (see DatabaseWorker).
class GameDatabase {
public:
    enum class State {
        Ready,       // the file in its folder
        Rebuilt,     // the file was damaged, moved aside, and a new one begun
        Unavailable, // the file cannot be written: this session's changes live in memory
    };

    // The cache's schema: 1 held the player's tables too; 2 has them in the player's file; 3 keeps
    // each game's controls, screen and history text.
    static constexpr int kSchemaVersion = 3;
    static constexpr int kPlayerSchemaVersion = 2;

    // Opens (making them when missing) the folder and its two files.
    explicit GameDatabase(const QString &folder = defaultFolder());
    ~GameDatabase();
    GameDatabase(const GameDatabase &) = delete;
    GameDatabase &operator=(const GameDatabase &) = delete;

    // "<the user's data folder>/Kivrel" (on Linux ~/.local/share/Kivrel).
    static QString defaultFolder();
    QString filePath() const { return m_cache.path; }
    QString playerFilePath() const { return m_player.path; }
    QString folder() const { return m_folder; }
    // The cache's state, and the player file's.
    State state() const { return m_cache.state; }
    State playerState() const { return m_player.state; }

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

    // The player's list, by the emulator's path and the set. A change the file does not take now
    // is kept in memory, tried again with every later change and at the end, and said; false then.
    bool setFavourite(const QString &emulatorPath, const QString &set, bool favourite);
    bool recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds);
    PlayerRecord playerRecord(const QString &emulatorPath, const QString &set);
    // Every set with a record (a favourite or at least one play).
    QHash<QString, PlayerRecord> playerRecords(const QString &emulatorPath);
    // The build (its emulator's path) the player chose for a set, whatever the records say; an
    // empty path lets go of the choice. Written, or kept waiting, as the records are.
    bool setPin(const QString &set, const QString &emulatorPath);
    // Every set's chosen build: set name, the emulator's path.
    QHash<QString, QString> pins();
    // The player's changes not yet in the file.
    qsizetype waitingChanges() const { return qsizetype(m_waiting.size()); }
    // Tries to write them now; true when none waits any more.
    bool writeWaitingChanges();

private:
    // One of the two files, attached to the connection under its schema name.
    struct Part {
        QString schema; // "cache" or "player"
        QString path;
        State state = State::Ready;
        bool inMemory = false;
    };
    enum class Opened { Ok, Damaged, Unwritable, Newer, NotAFile };
    struct Change {
        enum Kind { Mark, Unmark, Play, Pin } kind;
        QString emulatorPath;
        QString set;
        qint64 when = 0; // seconds since 1970: when marked, or when the play began
        qint64 seconds = 0;
    };

    void openConnection();
    void closeConnection();
    bool exec(const QString &statement);
    Opened attachFile(Part &part);
    void attachInMemory(Part &part);
    bool detach(Part &part);
    bool createSchema(const Part &part);
    bool upgradeCache(int fromVersion);
    bool tablesMatch(const Part &part);
    bool noteOpened(const Part &part);
    void openCache();
    void openPlayer();
    // Move a damaged file aside and begin a new one (the player's with what can be read of it);
    // false, having said so, when that cannot be done.
    bool rebuildPlayer();
    bool rebuildCache();
    // Moves the part's files aside ("<file>.damaged-<time>"); the name they were given.
    std::optional<QString> moveAside(Part &part);
    // Copies what can be read of the favourites and plays of another file (or an attached
    // schema) into the player's; how many favourites and plays.
    std::pair<qsizetype, qsizetype> carryOver(const QString &sourceSchema);
    std::pair<qsizetype, qsizetype> carryOverFile(const QString &path);
    std::optional<qint64> emulatorId(const EmulatorKey &emulator, bool create);
    // Records a failed statement: what to say, and a file found damaged, which settle() moves aside
    // and begins again once the call's statements are done.
    bool cacheFailed(const QSqlError &error);
    bool playerFailed(const QSqlError &error);
    class Settle;
    void settle();
    // Writes a change of the player's, or keeps it waiting; true when the player's records hold it.
    bool writeChange(const Change &change);
    bool applyChange(const QString &schema, const Change &change, QSqlError &error);
    bool applyWaiting(const QString &schema);
    void say(const QString &text);

    QString m_folder;
    QString m_connection;
    Part m_cache;
    Part m_player;
    QStringList m_notices;
    std::vector<Change> m_waiting;
    bool m_retryPlayerFile = false; // the player's file refused writing at the start
    bool m_cacheDamaged = false;
    bool m_playerDamaged = false;
    bool m_cacheWriteFailureSaid = false;
};

} // namespace kivrel
