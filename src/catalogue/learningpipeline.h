#pragma once

#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

template <typename T>
class QFutureWatcher;

namespace kivrel {

class DatabaseThread;

// One build as the learning pipeline learns it: its emulator (the cache keeps what is learnt by it,
// and every result names it), the files its information script had the emulator write, and its
// ROMS folder. Host paths.
struct LearningTarget {
    QString emulator;
    QString infoFile;   // the "-listinfo" output
    QString clonesFile; // the "-listclones" output
    QString romsFolder; // empty: nothing to check the sets against
    // The "-help" output, which names the version where the information does not.
    QString helpFile;
};

// What a build's information says of its sets, as the details show it (without their ROM files,
// which only the check reads).
struct LearntInformation {
    InfoSource source = InfoSource::ListInfo;
    QHash<QString, GameInfo> details;
    bool checkPossible = false; // it lists the sets' files
};

// Learning the games: a build's information read (the files a rebuild had the emulator write, or
// what the cache holds), stored in the cache, and its sets' ROM files checked against it (only what
// changed since the check the cache holds). One build after a rebuild, or every build at the start.
// The reading and the check are tasks on Kivrel's pool, continued on this object's thread; the
// cache is reached through the database's own thread. What is learnt comes out as signals, on this
// object's thread; no call waits.
//
// A later run takes the place of an earlier one: once a learning's information is read, or when a
// recall begins, what the earlier run still hands back is dropped, and its check is asked to stop.
class LearningPipeline final : public QObject {
    Q_OBJECT

public:
    // The database is asked for when first needed (it opens then).
    explicit LearningPipeline(std::function<DatabaseThread &()> database, QObject *parent = nullptr);
    // Asks a check still running to stop at its next set or MiB; never waits for it. What it hands
    // back goes nowhere.
    ~LearningPipeline() override;
    LearningPipeline(const LearningPipeline &) = delete;
    LearningPipeline &operator=(const LearningPipeline &) = delete;

    // After a rebuild: the build's information files read on a worker, stored in place of what the
    // cache held, and its sets checked. A learning begun later drops what this one's reading hands
    // back.
    void learn(const LearningTarget &target);
    // What the cache holds of each build, handed on build by build, each build checked in turn
    // from the cache's last check. Builds whose ROMS is the same folder read each archive once
    // between them.
    void recall(const std::vector<LearningTarget> &targets);
    // Asks the check at hand to stop at its next set: what it did is stored (the next check does
    // the rest), and nothing more of this run is handed on. Never waits.
    void stop();
    // A run is under way (reading what is stored, checking, storing).
    bool isRunning() const { return m_run != nullptr; }

signals:
    // A build's information, read from its files or from the cache.
    void informationRead(const QString &emulator, const kivrel::LearntInformation &information);
    // A build's check results: the cache's, then the check's.
    void checkResults(const QString &emulator, const QHash<QString, kivrel::SetCheck> &results);
    // What the cache holds of a build (information and results) has been handed on.
    void recalled(const QString &emulator);
    // A reading of a build's files is done: taken in, or found empty or unreadable. The version
    // its information names (empty: none).
    void learnt(const QString &emulator, const QString &version);
    // Just before it: why the build's files gave nothing to take in (empty: they did).
    void unread(const QString &emulator, const QString &why);
    // The check at hand: sets done of its total.
    void progress(qsizetype done, qsizetype total);
    // What the user should read: the information's files could not be read (or only in part).
    void failed(const QString &text);
    // The run has ended with some build checked, its results handed on and stored.
    void checked();
    // The run has ended (checked, stopped, or nothing to check): no progress to show.
    void ended();

private:
    // One build of a run: what the reading found (nothing: what the cache holds).
    struct Step {
        LearningTarget target;
        std::shared_ptr<const InfoListing> listing;
    };
    struct Run {
        quint64 id = 0;
        std::vector<Step> steps;
        std::size_t next = 0;
        std::shared_ptr<ArchiveDirectories> shared; // when builds share their ROMS
        std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
        bool stopped = false; // by stop(): what the check did is stored, nothing is handed on
        bool anyChecked = false;
    };
    // What the cache holds of a build.
    struct Known {
        std::shared_ptr<const std::vector<GameInfo>> games;
        LearntInformation information;
        CheckState check;
    };

    void begin(std::vector<Step> steps, std::shared_ptr<ArchiveDirectories> shared);
    void nextStep();
    void check(const Step &step, std::shared_ptr<const std::vector<GameInfo>> games, CheckState previous);
    void checkDone(quint64 id, const QString &emulator, CheckRun run);
    void finish();
    static void letGo(std::unique_ptr<Run> run);
    bool isCurrent(quint64 id) const { return m_run && m_run->id == id; }

    // The cache, through the database's thread; each answer is continued here, on this object's
    // thread, while the run that asked is current.
    void loadKnown(quint64 id, const QString &emulator, std::function<void(Known)> then);
    void storeInformation(quint64 id, const QString &emulator, std::shared_ptr<const InfoListing> listing,
                          std::function<void(CheckState)> then);
    void storeCheck(const QString &emulator, CheckState state, std::function<void()> then);

    std::function<DatabaseThread &()> m_database;
    std::unique_ptr<Run> m_run;
    quint64 m_lastRun = 0;
    quint64 m_reading = 0; // the learning whose reading is taken in; earlier ones are dropped
    QPointer<QFutureWatcher<CheckRun>> m_watcher;
};

} // namespace kivrel
