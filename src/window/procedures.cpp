// The procedures of the main window: each calls the session (which holds the location, the games
// and the selection), reads the option controls where it saves them, and decides what to show; the
// session's signals bring what changed into the labels.
//
// The road of Run Game, from the click to DOSBox:
//   menuRun_Click (formmain.cpp) runs runGameCommand here, inside runCommand, which shows any
//   Failure that comes out of it;
//   saveProfileLines reads the option controls (optionValues) and settings/profile.cpp writes
//   "Kivrel.cfg" beside the program through the file slot, returning the lines it wrote;
//   the session plans the start from those lines (Session::planLaunch, catalogue/launchplan.cpp):
//   the build the game runs with, chosen once, that build's MAME.CFG read once, the options left
//   off the line (those the game's own section sets, those the build refused), the option line
//   (scripts/launchtext.cpp), whether the set and line may be started, DOSBox's configuration
//   (scripts/dosboxconf.cpp) and the command;
//   "RUNMAME.BAT" is written from the plan in the build's folder (scripts/launch.cpp), and
//   tellLeftOut names the profile lines it left out as not safe;
//   this procedure says what the plan refuses or misses, asks about a missing DPMI host, and the
//   launch (catalogue/gamelaunch.cpp) starts the plan's command through the platform's
//   ProgramStart (platform/dosbox.cpp), through its drive tree, and returns at once; its end comes
//   back as the launch's signal (playing.cpp).

#include "catalogue/catalogue.h"
#include "catalogue/gamelaunch.h"
#include "catalogue/startreading.h"
#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "scripts/infoscript.h"
#include "scripts/launch.h"
#include "settings/location.h"
#include "settings/profile.h"
#include "window/formmain.h"
#include "window/gamefind.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A rebuild starts the catalogue script at most this often before it gives up and says why.
constexpr int kRebuildAttempts = 3;
// How long a rebuild waits for the command interpreter to end after the user's OK. The emulator
// lists its games in seconds even in DOSBox; the bound only keeps a hung run from freezing Kivrel.
constexpr int kListingWaitMs = 120'000;

} // namespace

// ---- the emulator's location ---------------------------------------------------------------------

const Location &FormMain::location() const
{
    return m_session->location();
}

QString FormMain::mameDir() const
{
    return m_session->mameDir();
}

QString FormMain::emulatorHostPath() const
{
    return m_session->emulatorHostPath();
}

DatabaseThread &FormMain::database()
{
    return m_session->database();
}

void FormMain::loadKnowledge()
{
    if (emulatorHostPath().isEmpty())
        return;
    // The player's own records order the list, so they come first; what Kivrel learnt of the games
    // (thousands of sets) comes after them through the learning pipeline, whose check then reads
    // only what changed since the last one.
    m_session->records().load();
    m_session->loadSupportFiles();
    m_session->recallKnowledge();
}

void FormMain::LoadSettings(const std::function<void()> &then)
{
    // Only the file's existence decides; an existing file is read whatever it holds. A location
    // that cannot be read is reported, and the profile is applied all the same. A folder, a pipe
    // or a device in the file's place is named, and neither read nor written over.
    bool firstRun = false;
    runCommand([this, &firstRun] {
        const QString programDir = m_platform.programDir->dosPath();
        if (const QString notAFile = locationFileNotAFile(programDir); !notAFile.isNull())
            throw Failure(notAFile);
        if (locationFileExists(programDir))
            ReadLocationFile();
        else
            firstRun = true;
    });
    const auto loadProfile = [this, then] {
        LoadProfile();
        if (then)
            then();
    };
    if (firstRun)
        FirstRunSetup(loadProfile);
    else
        loadProfile();
}

void FormMain::FirstRunSetup(const std::function<void()> &then)
{
    m_platform.messageBox->showThen(
        tr("It appears you have never run Kivrel before. You will now be prompted to set up the program."),
        messageTitle(), commandLater([this, then] { ChooseEmulator(then); }));
}

void FormMain::ReadLocationFile()
{
    // At the start the file may have been read already.
    m_session->readLocationFile(m_startReading);
}

void FormMain::ChooseEmulator(const std::function<void()> &then)
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Choose Your MAME Executable"));
    dialog.open(commandLater([this, then] {
        // What follows the choice goes on whether it was taken, refused or cancelled.
        runCommand([this] { takeChosenEmulator(); });
        if (then)
            then();
    }));
}

void FormMain::takeChosenEmulator()
{
    const FileDialog &dialog = *m_platform.fileDialog;
    if (dialog.fileName().isEmpty() || dialog.fileTitle().isEmpty())
        return; // cancelled before any file was chosen in this run: nothing changes
    // Cancelled after a choice: the dialog still names the last file chosen in it, and the same
    // emulator is taken again; a file chosen for something else (another build, catver.ini) is
    // not taken for the emulator.
    if (!dialog.chosen() && dialog.fileName() != location().path)
        return;
    // A folder DOS cannot enter, or a name it would read as a command, is refused before anything
    // is written: the location stays as it was.
    m_session->chooseEmulator(dialog.fileName(), dialog.fileTitle());
    const Location &chosen = location();

    WriteListScript();
    WriteLaunchScript();

    if (const QString warning = execNameWarning(chosen.exec); !warning.isEmpty())
        m_platform.messageBox->show(warning, messageTitle());
    tellMissingDpmiHost();
}

// ---- the option profile --------------------------------------------------------------------------

const OptionControls &FormMain::option(const OptionRow &row) const
{
    return optionControls[static_cast<std::size_t>(&row - optionTable().data())];
}

OptionValues FormMain::optionValues() const
{
    // While a game's options are shown, the options for all games wait aside.
    return m_gameScope ? m_allGames : controlValues();
}

void FormMain::SaveProfile()
{
    saveProfileLines();
}

QStringList FormMain::saveProfileLines()
{
    return m_session->saveProfile(optionValues());
}

void FormMain::applyProfileLine(const QString &line)
{
    // Every row whose test the line passes, in the order of the tests. Checking a box runs its
    // rules (enabling, joystick) before its value is set. A value that a drop-down list refuses
    // leaves the list's choice as it was; the box stays checked and the load goes on.
    for (const LineMatch &match : matchProfileLine(line)) {
        const OptionControls &c = option(*match.row);
        c.box->setChecked(true);
        switch (match.row->kind) {
        case ValueKind::None: break;
        case ValueKind::Text: c.text->setText(match.value); break;
        case ValueKind::List: (void)setListText(*c.list, match.value); break;
        case ValueKind::SoundCard:
            if (const std::optional<QString> item = soundCardItemFor(match.value))
                (void)setListText(*c.list, *item);
            break;
        }
    }
}

void FormMain::LoadProfile()
{
    // Applies the lines on top of the current state: it only checks boxes and sets values. Nothing
    // is shown: a missing or unreadable profile, or a slot found in use, ends the load quietly,
    // and the slot is left free.
    QStringList lines;
    try {
        lines = m_session->readProfile();
    } catch (const Failure &) {
        return;
    }
    chooseScope(false); // the profile holds the options for all games: the pages show them
    for (const QString &line : lines)
        applyProfileLine(line);
}

// ---- the scripts and the launch ------------------------------------------------------------------

void FormMain::WriteListScript()
{
    m_session->writeListScript(location());
}

QString FormMain::tellLeftOut(const OptionLine &options)
{
    if (!options.leftOut.isEmpty())
        m_platform.messageBox->show(leftOutMessage(options.leftOut), messageTitle());
    return options.text;
}

void FormMain::WriteLaunchScript()
{
    // From the profile on disk: the script follows what was saved, not unsaved changes.
    tellLeftOut(m_session->writeLaunchScript());
}

QString FormMain::writeLaunchScriptAndTell(const QStringList &profile)
{
    return tellLeftOut(m_session->writeLaunchScript(profile));
}

void FormMain::saveCommand()
{
    const QStringList profile = saveProfileLines();
    Session::requireReachable(location());
    writeLaunchScriptAndTell(profile);
}

void FormMain::runGameCommand()
{
    // The core plans the start once: the game's part first, the profile's once it is written.
    // Each message on the way is a box that continues the start when closed, so the window's
    // thread never waits in a loop of its own.
    const std::optional<SelectedGame> &selected = m_session->selected();
    const auto plan = std::make_shared<LaunchPlan>(
        m_session->planLaunch(selected ? selected->romSet : QString(), selected ? selected->title : QString()));
    const QPointer<FormMain> window(this);
    // Each step after a box runs as a command of its own: a failure in it is shown as any other.
    const auto step = [window](std::function<void()> body) {
        return [window, body = std::move(body)] {
            if (window)
                window->runCommand(body);
        };
    };
    const auto start = step([this, plan] { m_launch->start(*plan); });
    const auto askDpmiHost = step([this, plan, start] {
        if (plan->missingDpmiHost.isEmpty())
            return start();
        m_platform.messageBox->askThen(
            tr("%1\n\nPress OK to start the game all the same, or Cancel to leave it.").arg(plan->missingDpmiHost),
            messageTitle(), [start](bool ok) {
                if (ok)
                    start();
            });
    });
    const auto checkPlan = step([this, plan, askDpmiHost] {
        if (plan->romSet.isEmpty())
            return;
        if (!plan->refusal.isEmpty())
            return m_platform.messageBox->show(plan->refusal, messageTitle());
        if (!plan->emulatorMissing.isEmpty())
            throw Failure(plan->emulatorMissing);
        if (const QString notice = m_launch->notHonouredNotice(*plan); !notice.isEmpty())
            return m_platform.messageBox->showThen(notice, messageTitle(), askDpmiHost);
        askDpmiHost();
    });
    // One pass: the profile is written once, and the script and DOSBox's configuration are made
    // from the lines written.
    const auto write = step([this, plan, checkPlan] {
        m_session->planOptions(*plan, saveProfileLines(), m_platform.programStart->dosBox().dialect());
        const OptionLine written = writeLaunchScriptOf(m_session->fileSlot(), *plan);
        if (written.leftOut.isEmpty())
            return checkPlan();
        m_platform.messageBox->showThen(leftOutMessage(written.leftOut), messageTitle(), checkPlan);
    });
    // A set the ROM check found bad: one the emulator refuses is not started; one it runs with a
    // warning runs when the player says so, before anything is written.
    if (plan->check && plan->check->status == RomStatus::Bad) {
        const QString problems = problemLines(*plan->check).join(u"; "_s);
        if (!runsWithWarnings(*plan->check)) {
            m_platform.messageBox->show(tr("Kivrel did not start %1: the emulator cannot run it, as files it needs "
                                           "are missing: %2.")
                                            .arg(plan->romSet, problems),
                                        messageTitle());
            return;
        }
        m_platform.messageBox->askThen(
            tr("The ROM check found the files of %1 bad: %2. The emulator will warn that the game might not run "
               "correctly, wait for a key and run it.\n\nPress OK to start it all the same, or Cancel to leave it.")
                .arg(plan->romSet, problems),
            messageTitle(), [write](bool ok) {
                if (ok)
                    write();
            });
        return;
    }
    write();
}

// ---- the game list -------------------------------------------------------------------------------

void FormMain::readCatalogueThen(std::function<void(Listing listing, FileLook look)> done)
{
    // Looked at before the reading: a change while it reads makes the next choice read again.
    const FileLook look = m_session->catalogueLook();
    QFuture<Listing> reading = m_session->readCatalogue(m_startReading);
    if (reading.isFinished()) { // the start's reading, handed over
        done(reading.takeResult(), look);
        return;
    }
    // Read on a worker, the window answering meanwhile (a busy cursor says it works); a later
    // reading takes the place of this one.
    const quint64 generation = ++m_readingGeneration;
    ++m_readings;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reading.then(this, [this, generation, look, done = std::move(done)](Listing listing) {
        QApplication::restoreOverrideCursor();
        --m_readings;
        if (generation == m_readingGeneration)
            done(std::move(listing), look);
    });
}

void FormMain::showCatalogue(GameModel::Shown shown)
{
    // The model holds the catalogue as last read: a choice filters it again unless its file changed.
    if (m_session->showHeld(shown))
        return;
    readCatalogueThen([this, shown](Listing listing, FileLook look) {
        runCommand([&] {
            if (listing.emulatorError)
                failOnCatalogueError(*listing.emulatorError); // the list stays as it was
            const bool failed = listing.failure.has_value();
            m_session->showListing(std::move(listing), look, shown); // what was read before a failure stays listed
            if (failed && shown == GameModel::Shown::All)
                RebuildGameList();
        });
    });
}

bool FormMain::isListing() const
{
    return m_readings > 0 || m_rebuild != nullptr;
}

void FormMain::ShowAllGames()
{
    showCatalogue(GameModel::Shown::All);
}

void FormMain::ShowAvailableGames()
{
    // The list stays as it is until the catalogue has been read.
    m_session->showAvailable();
}

QString FormMain::noSelection()
{
    return tr("None Selected");
}

void FormMain::SelectGame()
{
    const QModelIndex current = listGames->currentIndex();
    if (!current.isValid())
        return; // nothing is selected: nothing to look up
    // The session shows the selection through its signal (showSelection).
    m_session->selectRow(current.row());
}

void FormMain::RebuildGameList()
{
    rebuildBuild(0);
}

// One rebuild of a build's listing, attempt after attempt; each step continues from the event loop.
struct FormMain::Rebuild {
    qsizetype build = 0;
    Location location;
    QString dir;
    int attempt = 0;
    QString lastFailure;
};

void FormMain::rebuildBuild(qsizetype build)
{
    // Each build's listing and information are made in its own folder, by its own DOSBox start.
    const Location location = m_session->locationOf(build);
    const QString dir = location.folder();
    if (dir.isEmpty()) {
        throw Failure(tr("Kivrel cannot make the game list: no emulator has been chosen yet. Choose it with "
                         "\"Set Mame Path\" on the System page, then press \"Rebuild List\"."));
    }
    Session::requireReachable(location);
    Session::requirePresent(location);
    // A rebuild asked for while another runs takes its place.
    const auto run = std::make_shared<Rebuild>(Rebuild{build, location, dir, 0, {}});
    m_rebuild = run;
    try {
        rebuildAttempt(run);
    } catch (const Failure &) {
        endRebuild(run); // nothing was started: the failure goes on to the command that asked
        throw;
    }
}

void FormMain::rebuildStep(const std::shared_ptr<Rebuild> &run, const std::function<void()> &step)
{
    if (run != m_rebuild)
        return; // another rebuild has taken its place
    bool ended = true;
    runCommand([&] {
        step();
        ended = false;
    });
    if (ended)
        endRebuild(run); // a failure, shown, ends it
}

void FormMain::endRebuild(const std::shared_ptr<Rebuild> &run)
{
    if (run != m_rebuild)
        return;
    m_rebuild.reset();
}

void FormMain::rebuildAttempt(const std::shared_ptr<Rebuild> &run)
{
    ++run->attempt;
    const QString script = listScriptPath(run->dir);
    if (findFirstFile(script).isEmpty())
        m_session->writeListScript(run->location);
    // The information script asks the emulator for its game information, then hands over to the
    // catalogue script: one DOSBox start brings both.
    m_session->writeInfoScript(run->location);
    m_platform.programStart->start(infoCommand(run->dir), WindowStyle::NormalNoFocus);
    const QPointer<FormMain> window(this);
    m_platform.messageBox->askThen(tr("ReBuilding List!"), messageTitle(), [window, run](bool ok) {
        if (!window)
            return;
        window->rebuildStep(run, [&] {
            if (!ok)
                return window->endRebuild(run); // the user stopped the rebuild; the list stays as it is
            // The interpreter writes the redirected listing only when the emulator ends: read it after.
            window->waitForLastProgramThen(
                tr("The emulator is making the game list. Kivrel lists the games when it is done."), kListingWaitMs,
                [window, run](Waited waited) {
                    if (window)
                        window->rebuildStep(run, [&] { window->rebuildRead(run, waited); });
                });
        });
    });
}

void FormMain::rebuildRead(const std::shared_ptr<Rebuild> &run, Waited waited)
{
    std::optional<QString> failure;
    if (run->build != 0) {
        // Another build: its own listing is looked at for what went wrong, and the list (every
        // build's sets) is read again.
        Listing own = readAllTitles(m_session->fileSlot(), run->dir);
        if (own.emulatorError)
            failOnCatalogueError(*own.emulatorError);
        failure = own.failure;
    }
    readCatalogueThen([this, run, waited, failure](Listing listing, FileLook look) {
        rebuildStep(run, [&] {
            if (run->build == 0 && listing.emulatorError)
                failOnCatalogueError(*listing.emulatorError);
            const std::optional<QString> failed = run->build == 0 ? listing.failure : failure;
            m_session->showListing(std::move(listing), look, GameModel::Shown::All);
            rebuildAfter(run, waited, failed);
        });
    });
}

void FormMain::rebuildAfter(const std::shared_ptr<Rebuild> &run, Waited waited, const std::optional<QString> &failure)
{
    if (waited == Waited::Ended)
        m_session->learnInformation(run->build);
    if (waited != Waited::Ended) {
        endRebuild(run);
        const QString text =
            waited == Waited::TimedOut
                ? tr("The emulator was still making the game list after %n seconds, so the list may be incomplete. "
                     "Press \"Rebuild List\" again once the emulator's window has closed.",
                     nullptr, kListingWaitMs / 1000)
                : tr("Kivrel stopped waiting for the emulator to make the game list, so the list may be incomplete. "
                     "Press \"Rebuild List\" again once the emulator's window has closed.");
        m_platform.messageBox->show(text, messageTitle());
        return;
    }
    if (!failure) {
        const int listed = int(m_session->games().listing().size());
        announce(listed == 1 ? tr("The game list is rebuilt: %n game.", nullptr, listed)
                             : tr("The game list is rebuilt: %n games.", nullptr, listed));
        return endRebuild(run);
    }
    run->lastFailure = *failure;
    if (run->attempt < kRebuildAttempts)
        return rebuildAttempt(run);
    endRebuild(run);
    m_platform.messageBox->show(
        tr("The emulator did not write the game list QZFLIST.MGL in %1, although Kivrel started MAKELIST.BAT %n times "
           "through %3. %2 Check on the System page that the emulator's path is right, that the emulator starts from "
           "MAKELIST.BAT in that folder, and that the folder can be written; then press \"Rebuild List\".",
           nullptr, kRebuildAttempts)
            .arg(run->dir, run->lastFailure,
                 m_platform.programStart->dosBox().displayName()), // one pass: a "%" in a path stays as it is
        messageTitle());
}

void FormMain::waitForLastProgramThen(const QString &text, int timeoutMs, const std::function<void(Waited)> &done)
{
    // A small window says what Kivrel waits for, with "Stop waiting"; the window answers meanwhile.
    auto *progress = new QProgressDialog(text, tr("Stop waiting"), 0, 0, this);
    progress->setObjectName(u"waitProgress"_s);
    progress->setWindowTitle(messageTitle());
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(400); // a quick end shows no window at all
    progress->setValue(0);             // starts that clock
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto finished = std::make_shared<bool>(false);
    const QPointer<QProgressDialog> shown(progress);
    const auto finish = [this, finished, shown, done](Waited waited) {
        if (std::exchange(*finished, true))
            return;
        if (waited == Waited::Stopped)
            m_platform.programStart->whenLastEnds(0, {}); // the watch is over
        QApplication::restoreOverrideCursor();
        if (shown) {
            shown->hide();
            shown->deleteLater();
        }
        done(waited);
    };
    // "Stop waiting", the close box and Esc all stop the wait.
    connect(progress, &QProgressDialog::canceled, this, [finish] { finish(Waited::Stopped); });
    connect(progress, &QDialog::rejected, this, [finish] { finish(Waited::Stopped); });
    m_platform.programStart->whenLastEnds(timeoutMs, [window = QPointer<FormMain>(this), finish](bool ended) {
        if (window)
            finish(ended ? Waited::Ended : Waited::TimedOut);
    });
}

void FormMain::menuAddEmulator_Click()
{
    runCommand([this] { AddEmulator(); });
}

void FormMain::AddEmulator()
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Choose Your MAME Executable"));
    dialog.open(commandLater([this] { addChosenEmulator(); }));
}

void FormMain::addChosenEmulator()
{
    const FileDialog &dialog = *m_platform.fileDialog;
    if (!dialog.chosen() || dialog.fileName().isEmpty() || dialog.fileTitle().isEmpty())
        return; // cancelled: nothing changes
    const bool first = location().path.isEmpty();
    m_session->addBuild(dialog.fileName(), dialog.fileTitle());
    if (first) {
        // No emulator yet: this one is the default, as if chosen with "Set Mame Path".
        WriteListScript();
        WriteLaunchScript();
    }
    if (const QString warning = execNameWarning(dialog.fileTitle()); !warning.isEmpty())
        m_platform.messageBox->show(warning, messageTitle());
    if (first)
        tellMissingDpmiHost();
    // The player's records made with it before count at once; its games are listed and checked
    // at once too, by its own DOSBox start, as "Rebuild List" makes them.
    m_session->records().load();
    rebuildBuild(qsizetype(m_session->builds().size()) - 1);
}

void FormMain::buildsListChanged()
{
    // Another default, or a build fewer: the list, the player's records and the support files
    // follow; what each build's check found stays with its build.
    runCommand([this] {
        WriteListScript();
        ShowAllGames();
    });
    m_session->records().load();
    m_session->loadSupportFiles();
}

} // namespace kivrel
