#include "catalogue/learningpipeline.h"

#include "catalogue/builds.h"
#include "catalogue/databasethread.h"
#include "platform/workerpool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace kivrel {

namespace {

// What the details show of each set: its information without its ROM files, by set name.
LearntInformation learntFrom(InfoSource source, const std::vector<GameInfo> &games)
{
    LearntInformation learnt;
    learnt.source = source;
    learnt.checkPossible = source == InfoSource::ListInfo && !games.empty();
    learnt.details.reserve(qsizetype(games.size()));
    for (const GameInfo &game : games) {
        GameInfo details;
        details.name = game.name;
        details.description = game.description;
        details.year = game.year;
        details.manufacturer = game.manufacturer;
        details.cloneOf = game.cloneOf;
        details.romOf = game.romOf;
        details.isBios = game.isBios;
        details.driverStatus = game.driverStatus;
        details.players = game.players;
        details.control = game.control;
        details.buttons = game.buttons;
        details.coins = game.coins;
        details.screen = game.screen;
        details.orientation = game.orientation;
        details.refreshRate = game.refreshRate;
        details.history = game.history;
        learnt.details.insert(game.name, details);
    }
    return learnt;
}

// A build's files as a rebuild left them, read.
struct Reading {
    std::shared_ptr<const InfoListing> listing;
    LearntInformation information;
    QString version;
};

// One build's check, on a worker: its progress and its run through the promise.
void runCheck(QPromise<CheckRun> &promise, const std::shared_ptr<const std::vector<GameInfo>> &games,
              const QString &folder, CheckState previous, const std::shared_ptr<ArchiveDirectories> &shared,
              const std::shared_ptr<std::atomic<bool>> &stop)
{
    promise.setProgressRange(0, int(games->size()));
    CheckControl control;
    control.cancelled = [stop] { return stop->load(std::memory_order_relaxed); };
    control.progress = [&promise](qsizetype done, qsizetype) { promise.setProgressValue(int(done)); };
    control.shared = shared.get();
    promise.addResult(checkRoms(*games, folder, std::move(previous), control));
}

} // namespace

LearningPipeline::LearningPipeline(std::function<DatabaseThread &()> database, QObject *parent)
    : QObject(parent), m_database(std::move(database))
{
}

LearningPipeline::~LearningPipeline()
{
    if (m_run)
        m_run->stop->store(true);
}

void LearningPipeline::learn(const LearningTarget &target)
{
    const quint64 reading = ++m_reading;
    // Watched rather than continued: a reading done before the watcher is set is still handed
    // back from the event loop, never within this call, so that a learning begun right after
    // this one drops it.
    auto *watcher = new QFutureWatcher<Reading>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, reading, target] {
        watcher->deleteLater();
        if (reading != m_reading || watcher->future().resultCount() == 0)
            return; // a later learning has begun
        const Reading read = watcher->result();
        if (read.listing->failure)
            emit failed(*read.listing->failure);
        if (!read.listing->games.empty()) {
            emit informationRead(target.emulator, read.information);
            begin({Step{target, read.listing}}, nullptr);
        }
        emit unread(target.emulator,
                    read.listing->games.empty() ? read.listing->failure.value_or(QString()) : QString());
        emit learnt(target.emulator, read.version);
    });
    watcher->setFuture(
        QtConcurrent::run(&workerPool(), [info = target.infoFile, clones = target.clonesFile, help = target.helpFile] {
            auto listing = std::make_shared<const InfoListing>(readEmulatorInfo(info, clones));
            return Reading{listing, learntFrom(listing->source, listing->games), versionOfListing(info, help)};
        }));
}

void LearningPipeline::recall(const std::vector<LearningTarget> &targets)
{
    std::vector<Step> steps;
    QStringList folders;
    for (const LearningTarget &target : targets) {
        steps.push_back(Step{target, nullptr});
        folders.append(QFileInfo(target.romsFolder).canonicalFilePath());
    }
    folders.removeAll(QString());
    const bool sharing = folders.size() != QSet<QString>(folders.begin(), folders.end()).size();
    begin(std::move(steps), sharing ? std::make_shared<ArchiveDirectories>() : nullptr);
}

void LearningPipeline::stop()
{
    if (!m_run)
        return;
    m_run->stop->store(true);
    m_run->stopped = true;
}

void LearningPipeline::begin(std::vector<Step> steps, std::shared_ptr<ArchiveDirectories> shared)
{
    if (m_run) {
        m_run->stop->store(true); // the earlier run's check, if any, ends at its next set
        letGo(std::move(m_run));
    }
    if (m_watcher) {
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
    }
    m_run = std::make_unique<Run>();
    m_run->id = ++m_lastRun;
    m_run->steps = std::move(steps);
    m_run->shared = std::move(shared);
    nextStep();
}

void LearningPipeline::nextStep()
{
    if (m_run->stopped || m_run->next == m_run->steps.size()) {
        finish();
        return;
    }
    const Step &step = m_run->steps[m_run->next++];
    const quint64 id = m_run->id;
    if (step.listing) {
        // Fresh information: stored first, then checked from the check the cache holds.
        storeInformation(id, step.target.emulator, step.listing, [this, step](CheckState previous) {
            check(step, std::shared_ptr<const std::vector<GameInfo>>(step.listing, &step.listing->games),
                  std::move(previous));
        });
        return;
    }
    loadKnown(id, step.target.emulator, [this, step](Known known) {
        const bool possible = known.information.checkPossible;
        emit informationRead(step.target.emulator, known.information);
        emit checkResults(step.target.emulator, known.check.results);
        emit recalled(step.target.emulator);
        if (possible)
            check(step, std::move(known.games), std::move(known.check));
        else
            nextStep();
    });
}

void LearningPipeline::check(const Step &step, std::shared_ptr<const std::vector<GameInfo>> games, CheckState previous)
{
    if (m_run->stopped || step.target.romsFolder.isEmpty()) {
        nextStep(); // nothing to check against
        return;
    }
    emit progress(0, qsizetype(games->size()));
    const quint64 id = m_run->id;
    const QString emulator = step.target.emulator;
    auto *watcher = new QFutureWatcher<CheckRun>(this);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this, id, watcher](int done) {
        if (isCurrent(id))
            emit progress(done, watcher->progressMaximum());
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id, emulator, watcher] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            checkDone(id, emulator, watcher->future().takeResult());
    });
    m_watcher = watcher;
    watcher->setFuture(QtConcurrent::run(&workerPool(), runCheck, std::move(games), step.target.romsFolder,
                                         std::move(previous), m_run->shared, m_run->stop));
}

void LearningPipeline::checkDone(quint64 id, const QString &emulator, CheckRun run)
{
    if (!isCurrent(id))
        return; // a later run has its place: what this check found is out of date
    m_watcher = nullptr;
    if (m_run->stopped) {
        // Kept all the same: its state holds what it did, and the next check does the rest.
        storeCheck(emulator, std::move(run.state), [this, id] {
            if (isCurrent(id))
                finish();
        });
        return;
    }
    const QHash<QString, SetCheck> results = run.state.results;
    storeCheck(emulator, std::move(run.state), [this, id, emulator, results] {
        if (!isCurrent(id))
            return;
        m_run->anyChecked = true;
        emit checkResults(emulator, results);
        nextStep();
    });
}

void LearningPipeline::finish()
{
    const bool anyChecked = m_run->anyChecked && !m_run->stopped;
    letGo(std::move(m_run));
    if (anyChecked)
        emit checked();
    emit ended();
}

void LearningPipeline::letGo(std::unique_ptr<Run> run)
{
    // A fresh information's listing is often last held here: the games and their ROM files (half
    // a million for a full collection) are freed on a worker, not on this object's thread.
    letGoOnWorker(std::shared_ptr<Run>(std::move(run)));
}

// ---- the cache -------------------------------------------------------------------------------------

namespace {

// A call of the cache's verbs on the database's thread; its answer as a future, continued by the
// caller on its own thread. A call the thread drops as it ends goes with its promise unfinished.
template <typename Result>
QFuture<Result> askCache(DatabaseThread &database, std::function<Result(CacheStore &)> call)
{
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();
    CacheStore *cache = database.cache();
    QMetaObject::invokeMethod(
        cache,
        [cache, promise, call = std::move(call)] {
            promise->addResult(call(*cache));
            promise->finish();
        },
        Qt::QueuedConnection);
    return answer;
}

} // namespace

void LearningPipeline::loadKnown(quint64 id, const QString &emulator, std::function<void(Known)> then)
{
    askCache<Known>(m_database(), [key = EmulatorKey::of(emulator)](CacheStore &cache) {
        Known known;
        const std::shared_ptr<const StoredInfo> info = cache.loadInformation(key);
        if (info)
            known.games = std::shared_ptr<const std::vector<GameInfo>>(info, &info->listing.games);
        else
            known.games = std::make_shared<const std::vector<GameInfo>>();
        known.information = learntFrom(info ? info->listing.source : InfoSource::ListInfo, *known.games);
        known.check = cache.loadCheck(key);
        return known;
    }).then(this, [this, id, then = std::move(then)](Known known) {
        if (isCurrent(id))
            then(std::move(known));
    });
}

void LearningPipeline::storeInformation(quint64 id, const QString &emulator, std::shared_ptr<const InfoListing> listing,
                                        std::function<void(CheckState)> then)
{
    askCache<CheckState>(m_database(), [key = EmulatorKey::of(emulator),
                                        listing = std::move(listing)](CacheStore &cache) {
        cache.storeInformation(key, *listing, QDateTime::currentDateTimeUtc());
        return cache.loadCheck(key);
    }).then(this, [this, id, then = std::move(then)](CheckState previous) {
        if (isCurrent(id))
            then(std::move(previous));
    });
}

void LearningPipeline::storeCheck(const QString &emulator, CheckState state, std::function<void()> then)
{
    askCache<bool>(m_database(), [key = EmulatorKey::of(emulator), state = std::move(state)](CacheStore &cache) {
        return cache.storeCheck(key, state);
    }).then(this, [then = std::move(then)](bool) { then(); });
}

} // namespace kivrel
