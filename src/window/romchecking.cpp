// Learning the games: the emulator's information, read after a rebuild and kept in Kivrel's
// database, and the ROM check, which runs on a thread of its own while the window goes on
// answering; its progress shows in the details, its results in the list and the details.

#include "catalogue/catalogue.h"
#include "catalogue/gamedatabase.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "platform/dospath.h"
#include "scripts/infoscript.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QThread>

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
        byName.insert(game.name, details);
    }
    return byName;
}

} // namespace

void FormMain::showInformation(InfoSource source, QHash<QString, GameInfo> details)
{
    m_romCheckPossible = source == InfoSource::ListInfo && !details.isEmpty();
    gameModel->setInformation(std::move(details));
}

void FormMain::showKnowledge(InfoSource source, QHash<QString, GameInfo> details, QHash<QString, SetCheck> results)
{
    showInformation(source, std::move(details));
    gameModel->setCheckResults(std::move(results));
    showDetails();
    emit knowledgeLoaded();
}

void FormMain::learnInformation()
{
    const QString dir = mameDir();
    const std::optional<QString> info = dos::toHost(infoFilePath(dir));
    const std::optional<QString> clones = dos::toHost(clonesFilePath(dir));
    InfoListing listing = readEmulatorInfo(info.value_or(QString()), clones.value_or(QString()));
    if (listing.failure && m_platform.messageBox)
        m_platform.messageBox->show(*listing.failure, messageTitle());
    if (listing.games.empty())
        return;     // the emulator told nothing: what was known stays
    stopRomCheck(); // what an earlier check or the start's reading would hand back is out of date
    showInformation(listing.source, detailsByName(listing.games));
    const QString emulator = emulatorHostPath();
    database().storeInfo(EmulatorKey::of(emulator), listing, QDateTime::currentDateTimeUtc());
    tellDatabaseNotice();
    if (m_romCheckPossible)
        startRomCheck(std::move(listing.games));
}

void FormMain::startRomCheck(std::optional<std::vector<GameInfo>> games)
{
    const QString emulator = emulatorHostPath();
    if (emulator.isEmpty())
        return;
    stopRomCheck();
    const std::optional<QString> roms = dos::toHost(mameDir() + u"ROMS"_s);
    if (games && !roms)
        return; // nothing to check against
    const EmulatorKey key = EmulatorKey::of(emulator);
    // The thread reads and stores through a connection of its own when the database is a file;
    // one held in memory is this window's alone, so the window reads and stores for it.
    GameDatabase &db = database();
    const QString ownFolder = db.state() == GameDatabase::State::Unavailable ? QString() : db.folder();
    std::optional<CheckState> previous;
    if (ownFolder.isEmpty()) {
        if (!games) {
            std::optional<StoredInfo> stored = db.loadInfo(key);
            games = stored ? std::move(stored->listing.games) : std::vector<GameInfo>();
            CheckState state = db.loadCheck(key);
            showKnowledge(stored ? stored->listing.source : InfoSource::ListInfo, detailsByName(*games), state.results);
            if (!m_romCheckPossible || !roms)
                return;
            previous = std::move(state);
        } else {
            previous = db.loadCheck(key);
        }
    }
    m_cancelCheck = false;
    const quint64 generation = ++m_checkGeneration;
    QPointer<FormMain> window(this);
    // The thread works on its own copies; what it learns comes back through the event loop, and
    // only while no later thread has begun.
    const auto post = [window, generation](std::function<void(FormMain &)> f) {
        postFromCheck(window, generation, std::move(f));
    };
    if (games)
        showCheckProgress(0, qsizetype(games->size()));
    m_checkThread.reset(QThread::create([cancel = &m_cancelCheck, post, games = std::move(games),
                                         previous = std::move(previous), folder = roms.value_or(QString()), key,
                                         ownFolder]() mutable {
        std::unique_ptr<GameDatabase> db;
        if (!ownFolder.isEmpty())
            db = std::make_unique<GameDatabase>(ownFolder);
        bool possible = true;
        if (!games) {
            // The start: what the database knows, shown before anything is checked.
            std::optional<StoredInfo> stored = db->loadInfo(key);
            CheckState state = db->loadCheck(key);
            const InfoSource source = stored ? stored->listing.source : InfoSource::ListInfo;
            games = stored ? std::move(stored->listing.games) : std::vector<GameInfo>();
            possible = source == InfoSource::ListInfo && !games->empty() && !folder.isEmpty();
            post([source, details = detailsByName(*games), results = state.results](FormMain &w) mutable {
                w.showKnowledge(source, std::move(details), std::move(results));
            });
            previous = std::move(state);
        } else if (!previous) {
            previous = db->loadCheck(key);
        }
        if (!possible || *cancel)
            return;
        CheckControl control;
        control.cancel = cancel;
        control.progress = [post](qsizetype done, qsizetype total) {
            post([done, total](FormMain &w) { w.showCheckProgress(done, total); });
        };
        CheckRun run = checkRoms(*games, folder, std::move(*previous), control);
        const bool stored = db && db->state() != GameDatabase::State::Unavailable && db->storeCheck(key, run.state);
        post([run = std::move(run), key, stored](FormMain &w) mutable { w.romCheckDone(std::move(run), key, stored); });
    }));
    m_checkThread->start();
}

namespace {

// What the check's thread hands to the window: a call to make on the window's thread, unless a
// later check has begun since.
class CheckCall final : public QEvent {
public:
    CheckCall(quint64 generation, std::function<void(FormMain &)> call)
        : QEvent(eventType()), generation(generation), call(std::move(call))
    {
    }
    static QEvent::Type eventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    const quint64 generation;
    const std::function<void(FormMain &)> call;
};

} // namespace

void FormMain::postFromCheck(const QPointer<FormMain> &window, quint64 generation, std::function<void(FormMain &)> f)
{
    // The event queue owns the call until the window has made it.
    if (window)
        QCoreApplication::postEvent(window, new CheckCall(generation, std::move(f)));
}

bool FormMain::event(QEvent *event)
{
    if (event->type() != CheckCall::eventType())
        return QMainWindow::event(event);
    const auto *call = static_cast<const CheckCall *>(event);
    if (call->generation == m_checkGeneration)
        call->call(*this);
    return true;
}

void FormMain::stopRomCheck()
{
    ++m_checkGeneration; // nothing the thread still hands back is shown
    if (!m_checkThread)
        return;
    m_cancelCheck = true;
    m_checkThread->wait();
    m_checkThread.reset();
    gameDetails->setProgress(QString());
}

bool FormMain::isCheckingRoms() const
{
    return m_checkThread && !m_checkThread->isFinished();
}

void FormMain::showCheckProgress(qsizetype done, qsizetype total)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    gameDetails->setProgress(u"Checking ROMs: %1 of %2"_s.arg(english.toString(done), english.toString(total)));
}

void FormMain::romCheckDone(CheckRun run, const EmulatorKey &key, bool stored)
{
    if (m_checkThread) {
        m_checkThread->wait();
        m_checkThread.reset();
    }
    gameDetails->setProgress(QString());
    if (!stored) {
        database().storeCheck(key, run.state);
        tellDatabaseNotice();
    }
    gameModel->setCheckResults(std::move(run.state.results));
    showDetails();
    emit romCheckFinished();
}

void FormMain::ShowWorkingGames()
{
    Listing listing = readAllTitles(m_fileSlot, mameDir());
    if (listing.emulatorError)
        failOnCatalogueError(*listing.emulatorError);
    showListing(std::move(listing.games), GameModel::Shown::Working);
}

} // namespace kivrel
