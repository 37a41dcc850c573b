#pragma once

#include "catalogue/playerrecord.h"
#include "catalogue/storefile.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kivrel {

// The player's own: "player.sqlite" in the database's folder, holding the favourites, the plays
// and the build the player chose for a set, kept by the emulator's path and the set's name alone,
// so that they outlive a new build of the emulator. Nothing that happens to the cache touches it.
// A damaged file is moved aside and a new one begun with what can still be read of it (counted and
// said); one that cannot be written is read into memory, and the player's changes wait there and
// are written as soon as the file takes them again (at the latest as the store ends). An older
// cache (kivrel.sqlite of the first schema, which held the favourites and plays) hands them over
// as the store opens.
//
// It lives on the database's thread (DatabaseThread). Every verb below is called there, by a queued
// QMetaObject::invokeMethod from any other thread, and answers with its signal (emitted on that
// thread, so received queued). A caller on the store's own thread (the database thread's own
// jobs, tests) may use the value a verb returns, and the reads, instead. What the user should be
// told (a file moved aside, kept in memory, a change that waits) comes as notice(), once, after
// the verb that found it.
class PlayerStore : public QObject {
    Q_OBJECT

public:
    // The schema's version: the number of the last file in ":/schema/player".
    static constexpr int kSchemaVersion = 3;

    // A store of the file in that folder, not open yet (open() opens it).
    explicit PlayerStore(const QString &folder, QObject *parent = nullptr);
    // Writes the changes that wait, when the file takes them.
    ~PlayerStore() override;
    PlayerStore(const PlayerStore &) = delete;
    PlayerStore &operator=(const PlayerStore &) = delete;

    QString filePath() const { return m_file.path(); }
    StoreState state() const { return m_state; }
    // What the user should know and was not told yet (the verbs tell it through notice()).
    QString takeNotice();
    // The player's changes not yet in the file.
    qsizetype waitingChanges() const { return qsizetype(m_waiting.size()); }

    // Reads, on the store's thread: a set's record; every set with a record (a favourite or at
    // least one play) of an emulator path; every set's chosen build (set name, emulator path).
    PlayerRecord record(const QString &emulatorPath, const QString &set);
    QHash<QString, PlayerRecord> records(const QString &emulatorPath);
    QHash<QString, QString> pins();
    // The DOSBox settings the player gave the sets of an emulator path.
    QHash<QString, DosBoxTuning> tunings(const QString &emulatorPath);

public slots:
    // Opens the file (making the folder and the file when missing, upgrading an older one in place).
    // What it has to say is kept for takeNotice(), so that the opening of both stores is said at
    // once.
    void open();

    // The changes, by the emulator's path and the set. A change the file does not take now is kept
    // in memory, tried again with every later change and at the end, and said; false then.
    bool markFavourite(const QString &emulatorPath, const QString &set, bool favourite);
    // A play, with how fast it ran when that was measured (its build is the emulator path's).
    bool recordPlay(const QString &emulatorPath, const QString &set, const QDateTime &started, qint64 seconds,
                    const std::optional<PlaySpeed> &speed = std::nullopt);
    // The DOSBox settings the player gave a set for one emulator path; the default lets go of them.
    bool setTuning(const QString &emulatorPath, const QString &set, const DosBoxTuning &tuning);
    // The build (its emulator's path) the player chose for a set; an empty path lets go of it.
    bool pinBuild(const QString &set, const QString &emulatorPath);
    // Tries to write the changes that wait now; true when none waits any more.
    bool writeWaitingChanges();

    // The records and DOSBox settings of each of these emulator paths and every set's chosen build:
    // recordsLoaded.
    void loadRecords(const QStringList &emulatorPaths);

signals:
    void recordsLoaded(const QStringList &emulatorPaths, const kivrel::RecordsByPath &records,
                       const QHash<QString, QString> &pins, const kivrel::TuningsByPath &tunings);
    void notice(const QString &text);

private:
    struct Change {
        enum Kind { Mark, Unmark, Play, Pin, Tune } kind;
        QString emulatorPath;
        QString set;
        qint64 when = 0; // seconds since 1970: when marked, or when the play began
        qint64 seconds = 0;
        std::optional<PlaySpeed> speed{}; // of a play, when measured
        DosBoxTuning tuning{};
    };
    // What was carried over from another file.
    struct Carried {
        qsizetype favourites = 0;
        qsizetype plays = 0;
        qsizetype pins = 0;
        qsizetype speeds = 0;  // of the plays carried (or already there)
        qsizetype tunings = 0; // a set's own DOSBox settings for a build
    };
    friend class SettleOnReturn<PlayerStore>;

    bool rebuild();
    Carried carryOver(const QString &sourceSchema);
    // What can be read of another file; of one of that version or later, nothing (0: any).
    Carried carryOverFile(const QString &path, int belowVersion = 0);
    bool writeChange(const Change &change);
    static bool applyChange(QSqlDatabase &db, const Change &change, QSqlError &error);
    bool applyWaiting(QSqlDatabase db);
    bool failed(const QSqlError &error);
    // Adds each set's last measured speed (of one set; empty: of every set) of an emulator path.
    bool readSpeeds(const QString &emulatorPath, const QString &set, QHash<QString, PlayerRecord> &records);
    void settle();
    void say(const QString &text);

    QString m_folder;
    StoreFile m_file;
    StoreState m_state = StoreState::Ready;
    QStringList m_notices;
    std::vector<Change> m_waiting;
    bool m_retryFile = false; // the file refused writing at the start
    bool m_damaged = false;
};

} // namespace kivrel
