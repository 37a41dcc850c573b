// Learning the games: the emulator's information, read after a rebuild and kept in Kivrel's
// database, and the ROM check, which runs on a worker while the window goes on answering; its
// progress shows in the details, its results in the list and the details.
//
// The check is a QtConcurrent task with a QPromise, on a pool of the checks' own. What it hands
// back (what the database knew, its progress, its results) comes to the window through a
// QFutureWatcher on the window's thread; it is asked to stop through its future. It asks the
// database's thread for what is known and waits for the answer on its own thread, never on the
// window's, and hands its results to the database's thread to store.

#include "catalogue/builds.h"
#include "catalogue/catalogue.h"
#include "catalogue/databasethread.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "platform/dospath.h"
#include "platform/workerpool.h"
#include "scripts/infoscript.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// What the window keeps of each set for its details: the information without its ROM files (those
// matter to the check alone), by set name.
QHash<QString, GameInfo> detailsByName(const std::vector<GameInfo> &games)
{
    QHash<QString, GameInfo> byName;
    byName.reserve(qsizetype(games.size()));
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
        details.history = game.history;
        byName.insert(game.name, details);
    }
    return byName;
}

// What the database knew of the emulator's games when the start's check asked.
struct Knowledge {
    qsizetype build = 0;
    InfoSource source = InfoSource::ListInfo;
    QHash<QString, GameInfo> details;
    QHash<QString, SetCheck> results;
};

// What a check hands to the window as its future's results, in this order: what the database
// knew (the start's check alone), then the check's run (a check that is stopped, or finds nothing
// to check, hands none). Its progress comes as the future's progress.
struct BuildRun {
    qsizetype build = 0;
    CheckRun run;
};
using CheckNews = std::variant<Knowledge, BuildRun>;

// One build's part of a check: its games (nothing: what the database knows of them), its ROMS
// folder (a host path) and its emulator as the database keys it.
struct CheckJob {
    qsizetype build = 0;
    std::shared_ptr<const std::vector<GameInfo>> games;
    QString folder;
    EmulatorKey key;
};

// How long the window, as it ends, lets the check it stopped finish the set at hand and hand
// what it did to the database. A check stuck past that (on a file system that no longer answers,
// say) is left behind: the window never waits for it longer.
constexpr int kCheckStopGraceMs = 500;

// The checks' own pool: one check at a time, in the order begun, so that each begins from what
// the one before it stored. It is apart from the global pool, which the application waits for as
// it ends, and never destroyed (a QThreadPool waits for its tasks as it goes): nothing ever waits
// for a check that is stuck.
QThreadPool &checkPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(u"Kivrel ROM check"_s);
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

} // namespace

// The database as the checks reach it. A check may outlive its window (the window never waits
// for a check that is stuck), so it never holds the database itself: it reaches it here, under
// the lock, and the window lets go of it here, under the same lock, before it closes the
// database. Only waiting for an answer is done without the lock, on the check's own thread.
class CheckDatabase {
public:
    explicit CheckDatabase(DatabaseThread *database) : m_database(database) {}

    // The answer of the cache's verbs, waited for on the calling thread (a check's, never the
    // window's); nullopt once the window has let go of the database.
    template <typename Result>
    std::optional<Result> ask(std::function<Result(CacheStore &)> job)
    {
        QFuture<Result> answer;
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_database)
                return std::nullopt;
            auto promise = std::make_shared<QPromise<Result>>();
            promise->start();
            answer = promise->future();
            CacheStore *cache = m_database->cache();
            QMetaObject::invokeMethod(
                cache,
                [cache, promise, job = std::move(job)] {
                    promise->addResult(job(*cache));
                    promise->finish();
                },
                Qt::QueuedConnection);
        }
        // The database's thread runs every call given before its end; one it drops as it ends is
        // destroyed with its promise unfinished, which ends the wait too.
        answer.waitForFinished();
        if (answer.isCanceled() || answer.resultCount() == 0)
            return std::nullopt;
        return answer.takeResult();
    }

    // The cache's verbs queued on the database's thread; dropped once the window has let go of it.
    void post(std::function<void(CacheStore &)> job)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_database)
            return;
        CacheStore *cache = m_database->cache();
        QMetaObject::invokeMethod(
            cache, [cache, job = std::move(job)] { job(*cache); }, Qt::QueuedConnection);
    }

    // Counts a check's task while it runs, so that the window's end can give it a moment.
    class Running {
    public:
        explicit Running(CheckDatabase &database) : m_database(database)
        {
            const QMutexLocker lock(&m_database.m_mutex);
            ++m_database.m_running;
        }
        ~Running()
        {
            const QMutexLocker lock(&m_database.m_mutex);
            --m_database.m_running;
            m_database.m_ended.wakeAll();
        }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        CheckDatabase &m_database;
    };

    // The window's, as it ends (its checks asked to stop): waits at most graceMs for the checks
    // running now to end, then lets go of the database whatever they still do. What they ask or
    // store afterwards goes nowhere.
    void letGo(int graceMs)
    {
        QMutexLocker lock(&m_mutex);
        const QDeadlineTimer deadline(graceMs);
        while (m_running > 0 && m_ended.wait(&m_mutex, deadline)) {
        }
        m_database = nullptr;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_ended; // a check's task has ended
    DatabaseThread *m_database;
    int m_running = 0;
};

namespace {

// One build's check. It works on its own copies and hands everything back through the promise.
void runCheck(QPromise<CheckNews> &promise, CheckDatabase *database, CheckJob job, ArchiveDirectories *shared)
{
    std::shared_ptr<const std::vector<GameInfo>> games = std::move(job.games);
    const QString &folder = job.folder;
    const EmulatorKey &key = job.key;
    bool possible = true;
    CheckState previous;
    if (!games) {
        // The start: what the database knows, shown before anything is checked.
        struct Known {
            std::shared_ptr<const StoredInfo> info;
            CheckState check;
        };
        std::optional<Known> known = database->ask<Known>([key](CacheStore &cache) {
            return Known{cache.loadInformation(key), cache.loadCheck(key)};
        });
        if (!known)
            return;
        const InfoSource source = known->info ? known->info->listing.source : InfoSource::ListInfo;
        if (known->info)
            games = std::shared_ptr<const std::vector<GameInfo>>(known->info, &known->info->listing.games);
        else
            games = std::make_shared<const std::vector<GameInfo>>();
        possible = source == InfoSource::ListInfo && !games->empty() && !folder.isEmpty();
        promise.addResult(CheckNews(Knowledge{job.build, source, detailsByName(*games), known->check.results}));
        previous = std::move(known->check);
    } else {
        std::optional<CheckState> stored =
            database->ask<CheckState>([key](CacheStore &cache) { return cache.loadCheck(key); });
        if (!stored)
            return;
        previous = std::move(*stored);
    }
    if (!possible || promise.isCanceled())
        return;
    promise.setProgressRange(0, int(games->size()));
    CheckControl control;
    control.cancelled = [&promise] { return promise.isCanceled(); };
    control.progress = [&promise](qsizetype done, qsizetype) { promise.setProgressValue(int(done)); };
    control.shared = shared;
    CheckRun run = checkRoms(*games, folder, std::move(previous), control);
    // Stored also when it was stopped: its state holds what it did, and the next check does the
    // rest.
    database->post([key, state = run.state](CacheStore &cache) { cache.storeCheck(key, state); });
    promise.addResult(CheckNews(BuildRun{job.build, std::move(run)}));
}

// The check's task: each build's check in turn, in the order given.
void runChecks(QPromise<CheckNews> &promise, const std::shared_ptr<CheckDatabase> &database, std::vector<CheckJob> jobs)
{
    const CheckDatabase::Running running(*database);
    // Builds whose ROMS is the same folder read each archive once between them.
    QStringList folders;
    for (const CheckJob &job : jobs)
        folders.append(QFileInfo(job.folder).canonicalFilePath());
    folders.removeAll(QString());
    const bool sharing = folders.size() != QSet<QString>(folders.begin(), folders.end()).size();
    ArchiveDirectories shared;
    for (CheckJob &job : jobs) {
        if (promise.isCanceled())
            return;
        runCheck(promise, database.get(), std::move(job), sharing ? &shared : nullptr);
    }
}

} // namespace

void FormMain::showInformation(qsizetype build, InfoSource source, QHash<QString, GameInfo> details)
{
    const bool checkPossible = source == InfoSource::ListInfo && !details.isEmpty();
    m_session->setInformation(build, std::move(details), checkPossible);
}

void FormMain::showKnowledge(qsizetype build, InfoSource source, QHash<QString, GameInfo> details,
                             QHash<QString, SetCheck> results)
{
    showInformation(build, source, std::move(details));
    m_session->setCheckResults(build, std::move(results));
    if (build == 0)
        emit knowledgeLoaded();
}

void FormMain::learnInformation(qsizetype build)
{
    const Location &location = m_session->locationOf(build);
    const QString dir = location.folder();
    const QString info = dos::toHost(infoFilePath(dir)).value_or(QString());
    const QString clones = dos::toHost(clonesFilePath(dir)).value_or(QString());
    const QString help = dos::toHost(helpFilePath(dir)).value_or(QString());
    const QString emulator = m_session->builds()[std::size_t(build)].hostPath();
    const quint64 generation = ++m_learnGeneration;
    if (build == 0)
        m_session->loadSupportFiles(); // a rebuild may come with new support files beside the emulator
    // Read (tens of megabytes for a full build) on a worker; the window takes what it learnt.
    struct Learnt {
        std::shared_ptr<const InfoListing> listing;
        QHash<QString, GameInfo> details;
        QString version;
    };
    QtConcurrent::run(&workerPool(), [info, clones, help] {
        auto listing = std::make_shared<const InfoListing>(readEmulatorInfo(info, clones));
        return Learnt{listing, detailsByName(listing->games), versionOfListing(info, help)};
    }).then(this, [this, generation, emulator](Learnt learnt) {
        const qsizetype build = m_session->buildOf(emulator);
        if (generation != m_learnGeneration || build < 0)
            return; // a later rebuild, or another emulator, has taken its place
        m_session->noteListingMade(build, learnt.version);
        if (learnt.listing->failure && m_platform.messageBox)
            m_platform.messageBox->show(*learnt.listing->failure, messageTitle());
        m_session->noteInformationUnread(learnt.listing->games.empty() ? learnt.listing->failure.value_or(QString())
                                                                       : QString());
        if (!learnt.listing->games.empty()) {
            stopRomCheck(); // what an earlier check or the start's reading would hand back is out of date
            showInformation(build, learnt.listing->source, std::move(learnt.details));
            // Stored and checked on their own threads, from one copy.
            CacheStore *cache = database().cache();
            QMetaObject::invokeMethod(
                cache,
                [cache, key = EmulatorKey::of(emulator), listing = learnt.listing] {
                    cache->storeInformation(key, *listing, QDateTime::currentDateTimeUtc());
                },
                Qt::QueuedConnection);
            if (m_session->isRomCheckPossible(build))
                startRomCheck(std::shared_ptr<const std::vector<GameInfo>>(learnt.listing, &learnt.listing->games),
                              build);
        }
        emit informationLearnt();
    });
}

void FormMain::startRomCheck(const std::shared_ptr<const std::vector<GameInfo>> &games, qsizetype build)
{
    if (emulatorHostPath().isEmpty())
        return;
    stopRomCheck();
    // With games, that build's check; without (the start), every build's, each from what the
    // database knows of it.
    std::vector<CheckJob> jobs;
    for (std::size_t i = 0; i < m_session->builds().size(); ++i) {
        if (games && qsizetype(i) != build)
            continue;
        const Build &each = m_session->builds()[i];
        const std::optional<QString> roms = dos::toHost(each.location.folder() + u"ROMS"_s);
        if ((games && !roms) || each.hostPath().isEmpty())
            continue; // nothing to check against
        jobs.push_back(CheckJob{qsizetype(i), games, roms.value_or(QString()), EmulatorKey::of(each.hostPath())});
    }
    if (jobs.empty())
        return;
    const qsizetype lastBuild = jobs.back().build;
    if (!m_checkDatabase)
        m_checkDatabase = std::make_shared<CheckDatabase>(&database());
    if (games)
        showCheckProgress(0, qsizetype(games->size()));
    // Connected before the future is set, so that nothing the check hands back is missed.
    auto *watcher = new QFutureWatcher<CheckNews>(this);
    connect(watcher, &QFutureWatcherBase::progressRangeChanged, this,
            [this](int, int total) { showCheckProgress(0, total); });
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this,
            [this, watcher](int done) { showCheckProgress(done, watcher->progressMaximum()); });
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, lastBuild](int index) {
        CheckNews news = watcher->resultAt(index);
        if (auto *known = std::get_if<Knowledge>(&news)) {
            showKnowledge(known->build, known->source, std::move(known->details), std::move(known->results));
            return;
        }
        BuildRun done = std::get<BuildRun>(std::move(news));
        if (done.build != lastBuild) {
            m_session->setCheckResults(done.build, std::move(done.run.state.results));
            m_checkRunsShown = true;
            return;
        }
        forgetCheck();
        romCheckDone(done.build, std::move(done.run));
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this] {
        // Ended without the last build's results: nothing more to check, or the database let go of.
        forgetCheck();
        gameDetails->setProgress(QString());
        if (std::exchange(m_checkRunsShown, false))
            emit romCheckFinished();
    });
    m_checkRunsShown = false;
    watcher->setFuture(QtConcurrent::run(&checkPool(), runChecks, m_checkDatabase, std::move(jobs)));
    m_checkWatcher = watcher;
}

void FormMain::forgetCheck()
{
    if (!m_checkWatcher)
        return;
    // Cut off here, on the window's thread: what the check still hands back, or had handed back
    // and is still on its way, never reaches the window.
    m_checkWatcher->disconnect(this);
    m_checkWatcher->deleteLater();
    m_checkWatcher = nullptr;
}

void FormMain::stopRomCheck()
{
    if (!m_checkWatcher)
        return;
    // Asked to stop at its next set, not waited for: a check stuck in a file keeps no one waiting.
    m_checkWatcher->cancel();
    forgetCheck();
    gameDetails->setProgress(QString());
}

void FormMain::endRomChecks()
{
    stopRomCheck();
    if (m_checkDatabase)
        m_checkDatabase->letGo(kCheckStopGraceMs);
}

bool FormMain::isCheckingRoms() const
{
    return m_checkWatcher != nullptr;
}

void FormMain::showCheckProgress(qsizetype done, qsizetype total)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    gameDetails->setProgress(u"Checking ROMs: %1 of %2"_s.arg(english.toString(done), english.toString(total)));
}

void FormMain::romCheckDone(qsizetype build, CheckRun run)
{
    gameDetails->setProgress(QString());
    m_checkRunsShown = false;
    m_session->setCheckResults(build, std::move(run.state.results));
    emit romCheckFinished();
}

void FormMain::ShowWorkingGames()
{
    showCatalogue(GameModel::Shown::Working);
}

} // namespace kivrel
