// Learning the games: the emulator's information, read after a rebuild and kept in Kivrel's
// database, and the ROM check, which runs on a thread of its own while the window goes on
// answering; its progress shows in the details, its results in the list and the details.

#include "catalogue/catalogue.h"
#include "catalogue/databaseworker.h"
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
#include <QtConcurrent/QtConcurrentRun>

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
    const bool checkPossible = source == InfoSource::ListInfo && !details.isEmpty();
    m_session->setInformation(std::move(details), checkPossible);
}

void FormMain::showKnowledge(InfoSource source, QHash<QString, GameInfo> details, QHash<QString, SetCheck> results)
{
    showInformation(source, std::move(details));
    m_session->setCheckResults(std::move(results));
    emit knowledgeLoaded();
}

void FormMain::learnInformation()
{
    const QString dir = mameDir();
    const QString info = dos::toHost(infoFilePath(dir)).value_or(QString());
    const QString clones = dos::toHost(clonesFilePath(dir)).value_or(QString());
    const QString emulator = emulatorHostPath();
    const quint64 generation = ++m_learnGeneration;
    // Read (tens of megabytes for a full build) on a worker; the window takes what it learnt.
    struct Learnt {
        std::shared_ptr<const InfoListing> listing;
        QHash<QString, GameInfo> details;
    };
    QtConcurrent::run([info, clones] {
        auto listing = std::make_shared<const InfoListing>(readEmulatorInfo(info, clones));
        return Learnt{listing, detailsByName(listing->games)};
    }).then(this, [this, generation, emulator](Learnt learnt) {
        if (generation != m_learnGeneration || emulator != emulatorHostPath())
            return; // a later rebuild, or another emulator, has taken its place
        if (learnt.listing->failure && m_platform.messageBox)
            m_platform.messageBox->show(*learnt.listing->failure, messageTitle());
        if (!learnt.listing->games.empty()) {
            stopRomCheck(); // what an earlier check or the start's reading would hand back is out of date
            showInformation(learnt.listing->source, std::move(learnt.details));
            // Stored and checked on their own threads, from one copy.
            database().post([key = EmulatorKey::of(emulator), listing = learnt.listing](GameDatabase &db) {
                db.storeInfo(key, *listing, QDateTime::currentDateTimeUtc());
            });
            if (m_session->isRomCheckPossible())
                startRomCheck(std::shared_ptr<const std::vector<GameInfo>>(learnt.listing, &learnt.listing->games));
        }
        emit informationLearnt();
    });
}

void FormMain::startRomCheck(std::shared_ptr<const std::vector<GameInfo>> games)
{
    const QString emulator = emulatorHostPath();
    if (emulator.isEmpty())
        return;
    stopRomCheck();
    const std::optional<QString> roms = dos::toHost(mameDir() + u"ROMS"_s);
    if (games && !roms)
        return; // nothing to check against
    const EmulatorKey key = EmulatorKey::of(emulator);
    m_cancelCheck = false;
    const quint64 generation = ++m_checkGeneration;
    QPointer<FormMain> window(this);
    // The thread works on its own copies; what it learns comes back through the event loop, and
    // only while no later thread has begun. It asks the database's thread for what is known and
    // waits for the answer there, never on the window's thread.
    const auto post = [window, generation](std::function<void(FormMain &)> f) {
        postFromCheck(window, generation, std::move(f));
    };
    if (games)
        showCheckProgress(0, qsizetype(games->size()));
    m_checkThread.reset(QThread::create([cancel = &m_cancelCheck, post, games = std::move(games),
                                         database = &database(), folder = roms.value_or(QString()), key]() mutable {
        bool possible = true;
        CheckState previous;
        if (!games) {
            // The start: what the database knows, shown before anything is checked.
            struct Known {
                std::optional<StoredInfo> info;
                CheckState check;
            };
            Known known =
                database->ask<Known>([key](GameDatabase &db) {
                            return Known{db.loadInfo(key), db.loadCheck(key)};
                        })
                    .result();
            const InfoSource source = known.info ? known.info->listing.source : InfoSource::ListInfo;
            auto stored = std::make_shared<std::vector<GameInfo>>();
            if (known.info)
                *stored = std::move(known.info->listing.games);
            games = stored;
            possible = source == InfoSource::ListInfo && !games->empty() && !folder.isEmpty();
            post([source, details = detailsByName(*games), results = known.check.results](FormMain &w) mutable {
                w.showKnowledge(source, std::move(details), std::move(results));
            });
            previous = std::move(known.check);
        } else {
            previous = database->ask<CheckState>([key](GameDatabase &db) { return db.loadCheck(key); }).result();
        }
        if (!possible || *cancel)
            return;
        CheckControl control;
        control.cancel = cancel;
        control.progress = [post](qsizetype done, qsizetype total) {
            post([done, total](FormMain &w) { w.showCheckProgress(done, total); });
        };
        CheckRun run = checkRoms(*games, folder, std::move(previous), control);
        database->post([key, state = run.state](GameDatabase &db) { db.storeCheck(key, state); });
        post([run = std::move(run)](FormMain &w) mutable { w.romCheckDone(std::move(run)); });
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

void FormMain::romCheckDone(CheckRun run)
{
    if (m_checkThread) {
        m_checkThread->wait();
        m_checkThread.reset();
    }
    gameDetails->setProgress(QString());
    m_session->setCheckResults(std::move(run.state.results));
    emit romCheckFinished();
}

void FormMain::ShowWorkingGames()
{
    showCatalogue(GameModel::Shown::Working);
}

} // namespace kivrel
