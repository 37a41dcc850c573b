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

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::showInformation()
{
    QHash<QString, GameInfo> byName;
    byName.reserve(qsizetype(m_information.games.size()));
    for (const GameInfo &game : m_information.games)
        byName.insert(game.name, game);
    gameModel->setInformation(std::move(byName));
    m_romCheckPossible = m_information.source == InfoSource::ListInfo && !m_information.games.empty();
}

void FormMain::learnInformation()
{
    const QString dir = mameDir();
    const std::optional<QString> info = dos::toHost(infoFilePath(dir));
    const std::optional<QString> clones = dos::toHost(clonesFilePath(dir));
    InfoListing listing = readEmulatorInfo(info.value_or(QString()), clones.value_or(QString()));
    if (listing.games.empty())
        return; // the emulator told nothing: what was known stays
    m_information = std::move(listing);
    showInformation();
    const QString emulator = emulatorHostPath();
    database().storeInfo(EmulatorKey::of(emulator), m_information, QDateTime::currentDateTimeUtc());
    tellDatabaseNotice();
    startRomCheck();
}

void FormMain::startRomCheck()
{
    if (!m_romCheckPossible)
        return;
    const std::optional<QString> roms = dos::toHost(mameDir() + u"ROMS"_s);
    if (!roms)
        return;
    stopRomCheck();
    const EmulatorKey key = EmulatorKey::of(emulatorHostPath());
    CheckState previous = database().loadCheck(key);
    m_cancelCheck = false;
    QPointer<FormMain> window(this);
    showCheckProgress(0, qsizetype(m_information.games.size()));
    // The thread works on its own copies; what it learns comes back through the event loop.
    m_checkThread.reset(QThread::create(
        [this, window, games = m_information.games, folder = *roms, previous = std::move(previous), key]() mutable {
            CheckControl control;
            control.cancel = &m_cancelCheck;
            control.progress = [window](qsizetype done, qsizetype total) {
                QMetaObject::invokeMethod(
                    window,
                    [window, done, total] {
                        if (window)
                            window->showCheckProgress(done, total);
                    },
                    Qt::QueuedConnection);
            };
            CheckRun run = checkRoms(games, folder, std::move(previous), control);
            QMetaObject::invokeMethod(
                window,
                [window, run = std::move(run), key]() mutable {
                    if (window)
                        window->romCheckDone(std::move(run), key);
                },
                Qt::QueuedConnection);
        }));
    m_checkThread->start();
}

void FormMain::stopRomCheck()
{
    if (!m_checkThread)
        return;
    m_cancelCheck = true;
    m_checkThread->wait();
    m_checkThread.reset();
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

void FormMain::romCheckDone(CheckRun run, const EmulatorKey &key)
{
    if (m_checkThread) {
        m_checkThread->wait();
        m_checkThread.reset();
    }
    gameDetails->setProgress(QString());
    database().storeCheck(key, run.state);
    tellDatabaseNotice();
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
