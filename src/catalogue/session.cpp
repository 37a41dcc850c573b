#include "catalogue/session.h"

#include "catalogue/playerrecords.h"
#include "catalogue/startreading.h"
#include "catalogue/supportfiles.h"
#include "catalogue/windowsettings.h"
#include "platform/codepage437.h"
#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "platform/services.h"
#include "platform/workerpool.h"
#include "scripts/infoscript.h"
#include "scripts/launch.h"
#include "settings/profile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Why DOS cannot reach this emulator folder or run a program of this name from a command line
// (a name it would read as a command of its own), with what to do; empty when it can. Names DOS
// can only start once renamed (not 8.3) are warned about elsewhere and are no reason to refuse.
QString locationRefusal(const QString &folder, const QString &exec)
{
    if (const DosNameRefusal refusal = folderRefusal(folder); !refusal.isNull()) {
        return QCoreApplication::translate(
                   "Session",
                   "Kivrel cannot use the folder %1: %2. DOS could not enter it, so neither the game list nor a game "
                   "would start. Move the emulator's folder, or rename it, to plain letters and digits, then choose "
                   "the emulator again with \"Set Mame Path\" on the System page.")
            .arg(folder, refusal.reason);
    }
    for (const QChar c : exec) {
        if (isControl(c) || kDosShellCharacters.contains(c)) {
            return QCoreApplication::translate(
                       "Session",
                       "Kivrel cannot use the emulator \"%1\": its name holds \"%2\", which DOS reads as part of the "
                       "command, not of a name. Rename the file, then choose it again with \"Set Mame Path\" on the "
                       "System page.")
                .arg(withVisibleControls(exec), withVisibleControls(QStringView(&c, 1)));
        }
    }
    if (const DosNameRefusal refusal = commandNameRefusal(exec); !refusal.isNull()) {
        return QCoreApplication::translate(
                   "Session",
                   "Kivrel cannot use the emulator \"%1\": %2. Rename it (MAME.EXE, for example), then choose it again "
                   "with \"Set Mame Path\" on the System page.")
            .arg(withVisibleControls(exec), refusal.reason);
    }
    return {};
}

FileLook catalogueLookOf(const QString &mameDir)
{
    return FileLook::of(dos::toHost(catalogueFilePath(mameDir)).value_or(QString()));
}

} // namespace

struct Session::SupportFiles {
    CategoryFile categories;
    HistoryFile history;
    HistoryFile mameinfo;
    std::array<QString, std::size(kSupportFiles)> readFrom; // the host path each was read from
};

Session::Session(ProgramDir *programDir, QString dataDir, QObject *parent)
    : QObject(parent), m_programDir(programDir), m_dataDir(std::move(dataDir)),
      m_settings(std::make_unique<WindowSettings>(m_dataDir.isEmpty() ? DatabaseThread::defaultFolder() : m_dataDir)),
      m_games(new GameModel(this)),
      m_records(new PlayerRecords(
          *m_games, m_builds, *m_settings, [this]() -> DatabaseThread & { return database(); }, this))
{
    connect(m_records, &PlayerRecords::listedChanged, this, &Session::listedChanged);
    connect(m_records, &PlayerRecords::recordsChanged, this, &Session::gameKnowledgeChanged);
    // A pin changed, a check that moved the selected game to another build, a build gone or added.
    connect(this, &Session::gameKnowledgeChanged, this, [this] { followOptionsHome(true); });
    connect(this, &Session::buildsChanged, this, [this] { followOptionsHome(true); });
    m_records->restoreOrder();
    // What the filters offer follows the games held, their information and categories; with a
    // filter set, so does what is listed.
    connect(m_games, &GameModel::factsGathered, this, [this] {
        emit filtersChanged();
        if (!m_games->filters().isAny())
            emit listedChanged();
    });
    m_games->setFilters(m_settings->filters());
    readBuildList();
    m_learning = std::make_unique<LearningPipeline>([this]() -> DatabaseThread & { return database(); });
    // What is learnt of an emulator that is no longer one of the builds goes nowhere.
    connect(m_learning.get(), &LearningPipeline::informationRead, this,
            [this](const QString &emulator, const LearntInformation &learnt) {
                if (const qsizetype build = buildOf(emulator); build >= 0)
                    setInformation(build, learnt.details, learnt.checkPossible);
            });
    connect(m_learning.get(), &LearningPipeline::checkResults, this,
            [this](const QString &emulator, const QHash<QString, SetCheck> &results) {
                if (const qsizetype build = buildOf(emulator); build >= 0)
                    setCheckResults(build, results);
            });
    connect(m_learning.get(), &LearningPipeline::ended, this, [this] {
        m_recalling = false;
        followOptionsHome(false);
    });
    connect(m_learning.get(), &LearningPipeline::unread, this,
            [this](const QString &, const QString &why) { noteInformationUnread(why); });
    connect(m_learning.get(), &LearningPipeline::learnt, this, [this](const QString &emulator, const QString &version) {
        if (const qsizetype build = buildOf(emulator); build >= 0)
            noteListingMade(build, version);
    });
}

Session::~Session() = default;

// ---- the emulator's location ---------------------------------------------------------------------

QString Session::emulatorHostPath() const
{
    if (m_location.path.isEmpty())
        return {};
    return dos::toHost(m_location.path).value_or(m_location.path);
}

void Session::setLocation(const Location &location)
{
    if (location == m_location)
        return;
    const bool otherEmulator = location.path != m_location.path;
    m_location = location;
    if (otherEmulator)
        readBuildList();
    else
        m_builds.front().location = location;
    emit locationChanged();
}

void Session::readLocationFile(StartReading *ahead)
{
    const QString programDir = m_programDir->dosPath();
    // At the start the file may have been read already, over the same empty location.
    std::optional<Location> read = ahead && m_location == Location() ? ahead->takeLocation(programDir) : std::nullopt;
    setLocation(read ? *read : kivrel::readLocationFile(m_fileSlot, programDir, m_location));
}

void Session::chooseEmulator(const QString &fileName, const QString &fileTitle)
{
    const Location chosen = chosenLocation(fileName, fileTitle);
    // A folder DOS cannot enter, or a name it would read as a command, is refused before anything
    // is written: the location stays as it was.
    if (const QString refusal = locationRefusal(chosen.folder(), chosen.exec); !refusal.isEmpty())
        throw Failure(refusal);
    setLocation(chosen);
    writeLocationFile(m_fileSlot, m_programDir->dosPath(), chosen);
}

void Session::requireReachable(const Location &location)
{
    if (location.folder().isEmpty())
        return; // no emulator yet: the scripts' own roads say so
    if (const QString refusal = locationRefusal(location.folder(), location.exec); !refusal.isEmpty())
        throw Failure(refusal);
}

void Session::requirePresent(const Location &location)
{
    if (const QString missing = emulatorMissingText(location); !missing.isEmpty())
        throw Failure(missing);
}

// ---- the profile and the scripts -----------------------------------------------------------------

QStringList Session::saveProfile(const OptionValues &values)
{
    // A profile that cannot be written stays on disk as it was, and the slot is free again when
    // the failure leaves here.
    return writeProfile(m_fileSlot, m_programDir->dosPath(), values);
}

QStringList Session::readProfile()
{
    return kivrel::readProfile(m_fileSlot, m_programDir->dosPath());
}

OptionLine Session::writeLaunchScript()
{
    // From the profile on disk: the script follows what was saved, not unsaved changes.
    requireReachable(m_location);
    return kivrel::writeLaunchScript(m_fileSlot, m_programDir->dosPath(), mameDir(), m_location.exec);
}

OptionLine Session::writeLaunchScript(const QStringList &profile)
{
    return writeLaunchScriptFrom(m_fileSlot, mameDir(), m_location.exec, profile, {},
                                 soundCardNumbersOf(m_builds.front().version));
}

LaunchPlan Session::planLaunch(const QString &romSet, const QString &title)
{
    // The build is chosen once, and its MAME.CFG read once: every part of the start follows them.
    const qsizetype build = romSet.isEmpty() ? 0 : buildToRun(romSet);
    const Location &location = locationOf(build);
    GameOptions own{};
    std::optional<SetCheck> check;
    QStringList outputFolders;
    if (!romSet.isEmpty()) {
        const MameCfg *cfg = currentMameCfg(location.folder());
        if (cfg)
            own = kivrel::gameOptions(*cfg, romSet, cardNumbersOf(build));
        outputFolders = outputFoldersOf(cfg, location.folder());
        const SetCheck *found = m_builds.size() > 1 ? checkIn(build, romSet) : m_games->checkResult(romSet);
        if (found)
            check = *found;
    }
    LaunchPlan plan =
        makeLaunchPlan(romSet, title, build, m_builds[std::size_t(build)], m_builds.size() > 1, own, std::move(check));
    plan.outputFolders = std::move(outputFolders);
    // Given a name it does not list, the emulator runs the game whose title it matches best.
    if (!romSet.isEmpty()) {
        const BuildKnowledge &known = m_knowledge[std::size_t(build)];
        if (known.checkPossible && !known.information.isEmpty() && !known.information.contains(romSet)) {
            plan.notListed = tr("Kivrel did not start %1: the emulator in %2 does not list it, and would start "
                                "another game of a similar name in its place.")
                                 .arg(romSet, location.folder());
        }
    }
    if (!romSet.isEmpty()) {
        plan.tuning = m_records->tuning(romSet, plan.buildPath);
        plan.refreshRate = refreshRateIn(build, romSet);
    }
    return plan;
}

DosBoxTuning Session::gameTuning(const QString &romSet) const
{
    if (romSet.isEmpty() || m_builds.empty())
        return {};
    return m_records->tuning(romSet, m_builds[std::size_t(buildToRun(romSet))].hostPath());
}

bool Session::hasOwnTuning(const QString &romSet) const
{
    return !romSet.isEmpty() && !m_builds.empty() &&
           m_records->hasOwnTuning(romSet, m_builds[std::size_t(buildToRun(romSet))].hostPath());
}

void Session::setGameTuning(const QString &romSet, const DosBoxTuning &tuning)
{
    if (romSet.isEmpty() || m_builds.empty())
        return;
    m_records->setTuning(romSet, m_builds[std::size_t(buildToRun(romSet))].hostPath(), tuning);
}

double Session::refreshRateIn(qsizetype build, const QString &romSet) const
{
    // The build's own information, else what the list shows of the set.
    if (build >= 0 && std::size_t(build) < m_knowledge.size()) {
        const QHash<QString, GameInfo> &information = m_knowledge[std::size_t(build)].information;
        if (const auto found = information.constFind(romSet); found != information.constEnd() && found->refreshRate > 0)
            return found->refreshRate;
    }
    const GameInfo *shown = m_games->information(romSet);
    return shown ? shown->refreshRate : 0;
}

void Session::planOptions(LaunchPlan &plan, const QStringList &profile, const DosBoxDialect &dialect) const
{
    requireReachable(m_location);
    requireReachable(plan.location);
    plan.takeProfile(profile, dialect);
}

void Session::writeListScript(const Location &location)
{
    requireReachable(location);
    kivrel::writeListScript(m_fileSlot, location.folder(), location.exec);
}

void Session::writeInfoScript(const Location &location)
{
    kivrel::writeInfoScript(m_fileSlot, location.folder(), location.exec);
}

// ---- the games' own options ----------------------------------------------------------------------

const MameCfg *Session::currentMameCfg(const QString &dir)
{
    m_mameCfgProblem.clear();
    if (dir.isEmpty())
        return nullptr;
    const QString path = mameCfgPath(dir);
    const std::optional<QString> host = dos::toHost(path);
    if (!host)
        return nullptr; // a folder DOS cannot reach is said where it matters: the scripts
    const FileLook look = FileLook::of(*host);
    // Read again when it changed, or changed too lately for its look to tell a later change.
    if (m_mameCfg && m_mameCfg->path == path && m_mameCfg->file.look == look && look.settled())
        return &m_mameCfg->file.cfg;
    m_mameCfg.reset();
    try {
        m_mameCfg = CfgRead{path, readMameCfg(path)};
        m_mameCfgProblemsSaid.remove(path);
        return &m_mameCfg->file.cfg;
    } catch (const Failure &failure) {
        // Said once for each file and problem, for as long as the file stays so; the games run with
        // the profile's options.
        m_mameCfgProblem = QCoreApplication::translate("Session", "%1 Kivrel leaves the file as it is and starts every "
                                                                  "game with the options for all games.")
                               .arg(failure.text());
        if (m_mameCfgProblemsSaid.value(path) != m_mameCfgProblem) {
            m_mameCfgProblemsSaid.insert(path, m_mameCfgProblem);
            emit notice(m_mameCfgProblem);
        }
        return nullptr;
    }
}

void Session::changeGameOptions(const QString &romSet, const std::function<bool(MameCfg &)> &change)
{
    // The file of the build that runs the game: the one it reads at its start.
    const Location &location = locationOf(optionsBuild(romSet));
    requireReachable(location);
    const QString dir = location.folder();
    const QString path = mameCfgPath(dir);
    try {
        MameCfgFile file = changeMameCfg(path, change);
        m_mameCfg = CfgRead{path, std::move(file)};
    } catch (const Failure &) {
        // A file Kivrel cannot read was said once, when it was found so, and is not said again at
        // every change; a write refused (a read-only file, a link) is said each time.
        if (currentMameCfg(dir) || m_mameCfgProblem.isEmpty())
            throw;
    }
    emit gameOptionsChanged(romSet);
}

GameOptions Session::gameOptions(const QString &romSet)
{
    const qsizetype build = optionsBuild(romSet);
    const MameCfg *cfg = currentMameCfg(locationOf(build).folder());
    return cfg ? kivrel::gameOptions(*cfg, romSet, cardNumbersOf(build)) : GameOptions{};
}

int Session::ownOptionCount(const QString &romSet) const
{
    const QString dir = locationOf(optionsBuild(romSet)).folder();
    if (!m_mameCfg || dir.isEmpty() || m_mameCfg->path != mameCfgPath(dir))
        return 0;
    return kivrel::ownOptionCount(kivrel::gameOptions(m_mameCfg->file.cfg, romSet));
}

QHash<QString, int> Session::ownOptionCounts()
{
    if (m_builds.size() <= 1) {
        const MameCfg *cfg = currentMameCfg(mameDir());
        return cfg ? kivrel::ownOptionCounts(*cfg) : QHash<QString, int>{};
    }
    // Each game's count in the file of the build that runs it; a section in another build's file
    // holds nothing for it now.
    QHash<QString, int> counts;
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        const MameCfg *cfg = currentMameCfg(m_builds[i].location.folder());
        if (!cfg)
            continue;
        const QHash<QString, int> theirs = kivrel::ownOptionCounts(*cfg);
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            if (std::size_t(optionsBuild(it.key())) == i)
                counts.insert(it.key(), it.value());
        }
    }
    if (const std::optional<SelectedGame> &selected = m_games->selected()) // what the details count
        (void)currentMameCfg(locationOf(optionsBuild(selected->romSet)).folder());
    return counts;
}

void Session::followOptionsHome(bool sayMove)
{
    const std::optional<SelectedGame> &selected = m_games->selected();
    if (!selected || m_builds.size() <= 1) {
        m_optionsHome = {};
        return;
    }
    const qsizetype build = optionsBuild(selected->romSet);
    OptionsHome now{selected->romSet, m_builds[std::size_t(build)].hostPath()};
    const OptionsHome before = std::exchange(m_optionsHome, now);
    if (!sayMove || m_recalling || before.romSet != now.romSet || before.buildPath == now.buildPath)
        return;
    const auto left = std::find_if(m_builds.begin(), m_builds.end(),
                                   [&before](const Build &b) { return b.hostPath() == before.buildPath; });
    if (left == m_builds.end())
        return; // that build is gone, and its file with it as far as Kivrel goes
    const QString leftDir = left->location.folder();
    const MameCfg *cfg = currentMameCfg(leftDir);
    const int count = cfg ? kivrel::ownOptionCount(kivrel::gameOptions(*cfg, now.romSet)) : 0;
    (void)currentMameCfg(locationOf(build).folder()); // the file the game's options come from now
    if (count == 0)
        return;
    emit notice(tr("%1 now runs with %2. Its own options (%n) stay in the MAME.CFG of %3, which %2 does not "
                   "read: it starts with the options for all games, and what you set for it under \"This game\" "
                   "now goes into the MAME.CFG of %2.",
                   nullptr, count)
                    .arg(now.romSet, m_builds[std::size_t(build)].label(), left->label()));
}

void Session::setGameOption(const QString &romSet, const OptionRow &row, const OptionValue &value)
{
    // A sound card in the numbering of the build that reads the file.
    const SoundCardNumbers numbers = cardNumbersOf(optionsBuild(romSet));
    changeGameOptions(romSet, [&](MameCfg &cfg) { return kivrel::setGameOption(cfg, romSet, row, value, numbers); });
}

void Session::resetGameOptions(const QString &romSet, const OptionMask &rows)
{
    changeGameOptions(romSet, [&](MameCfg &cfg) {
        bool changed = false;
        const auto &table = optionTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (rows[i])
                changed = removeGameOption(cfg, romSet, table[i]) || changed;
        }
        return changed;
    });
}

// ---- the games -----------------------------------------------------------------------------------

FileLook Session::catalogueLook() const
{
    return catalogueLookOf(mameDir());
}

QFuture<Listing> Session::readCatalogue(StartReading *ahead)
{
    const QString dir = mameDir();
    QStringList others;
    for (std::size_t i = 1; i < m_builds.size(); ++i)
        others.append(m_builds[i].location.folder());
    std::optional<Listing> read = ahead ? ahead->takeListing(dir) : std::nullopt;
    if (read && others.isEmpty())
        return QtFuture::makeReadyFuture(std::move(*read));
    // The other builds' listings add the sets the default one does not list: each set once.
    return QtConcurrent::run(&workerPool(), [dir, others, read = std::move(read)]() mutable {
        FileSlot slot;
        Listing listing = read ? std::move(*read) : readAllTitles(slot, dir);
        addOtherBuildsSets(listing.games, others);
        return listing;
    });
}

bool Session::holdsCurrentCatalogue() const
{
    return m_catalogueRead && m_catalogueRead->mameDir == mameDir() && m_catalogueRead->look.settled() &&
           catalogueLook() == m_catalogueRead->look;
}

void Session::showListing(Listing &&listing, FileLook look, GameModel::Shown shown)
{
    // Only a whole catalogue, read from the file as it looked before the reading, is held for the
    // choices: a change while it was read makes the next choice read again.
    m_catalogueRead.reset();
    ++m_availableGeneration; // a reading for another choice under way is not shown
    if (!listing.failure && !listing.emulatorError)
        m_catalogueRead = CatalogueRead{mameDir(), look};
    // One reset of the model (45,000 titles cost one layout instead of 45,000 inserts).
    m_games->setListing(std::move(listing.games), shown);
    emit listedChanged();
}

std::vector<bool> Session::runnable(const GameListing &games, std::vector<bool> present) const
{
    if (!m_games->hasCheckResults())
        return present;
    for (qsizetype game = 0; game < games.size() && std::size_t(game) < present.size(); ++game) {
        if (const SetCheck *check = m_games->checkResult(games.romSet(game)))
            present[std::size_t(game)] = emulatorRuns(*check);
    }
    return present;
}

bool Session::canRun(const QString &romSet)
{
    if (const SetCheck *check = m_games->checkResult(romSet))
        return emulatorRuns(*check);
    if (isSetAvailable(m_romsIndex, mameDir(), romSet))
        return true;
    return std::any_of(m_builds.begin() + 1, m_builds.end(),
                       [&romSet](const Build &build) { return isSetAvailable(build.location.folder(), romSet); });
}

void Session::updateSelectedPresent()
{
    const std::optional<SelectedGame> &game = m_games->selected();
    m_selectedPresent = game && canRun(game->romSet);
}

bool Session::showHeld(GameModel::Shown shown)
{
    if (!holdsCurrentCatalogue())
        return false;
    ++m_availableGeneration;
    if (shown == GameModel::Shown::Available)
        m_games->setShown(shown, runnable(m_games->listing(), presentSets(m_games->listing(), mameDir())));
    else
        m_games->setShown(shown);
    emit listedChanged();
    return true;
}

void Session::showAvailable()
{
    if (showHeld(GameModel::Shown::Available))
        return;
    const FileLook look = catalogueLook();
    if (m_builds.size() > 1) {
        // Every build's sets, read as the list reads them, and whether each is present in any
        // build's ROMS, on a worker; the list changes when they are read. A later choice, or
        // another emulator, takes the place of this one.
        QStringList folders;
        for (const Build &build : m_builds)
            folders.append(build.location.folder());
        struct Available {
            Listing listing;
            std::vector<bool> present;
        };
        const quint64 generation = ++m_availableGeneration;
        readCatalogue()
            .then(&workerPool(),
                  [folders](Listing listing) {
                      std::vector<bool> present = presentSets(listing.games, folders.front());
                      for (qsizetype i = 1; i < folders.size(); ++i) {
                          const std::vector<bool> theirs = presentSets(listing.games, folders[i]);
                          for (std::size_t game = 0; game < present.size() && game < theirs.size(); ++game)
                              present[game] = present[game] || theirs[game];
                      }
                      return Available{std::move(listing), std::move(present)};
                  })
            .then(this, [this, generation, look, dir = mameDir()](Available available) {
                if (generation != m_availableGeneration || dir != mameDir())
                    return;
                if (available.listing.failure && available.listing.games.size() == 0) {
                    emit notice(*available.listing.failure);
                    return;
                }
                m_catalogueRead = CatalogueRead{dir, look};
                std::vector<bool> present = runnable(available.listing.games, std::move(available.present));
                m_games->setListing(std::move(available.listing.games), GameModel::Shown::Available,
                                    std::move(present));
                emit listedChanged();
            });
        return;
    }
    AvailableListing available = readAvailableGames(m_fileSlot, mameDir());
    m_catalogueRead = CatalogueRead{mameDir(), look};
    std::vector<bool> present = runnable(available.games, std::move(available.present));
    m_games->setListing(std::move(available.games), GameModel::Shown::Available, std::move(present));
    emit listedChanged();
}

void Session::setFindText(const QString &text)
{
    if (text == m_findText)
        return;
    m_findText = text;
    m_games->setFindText(text);
    emit findTextChanged(text);
}

// ---- the filters and the support files ----------------------------------------------------------

void Session::setFilters(const GameFilters &filters)
{
    if (filters == m_games->filters())
        return;
    m_games->setFilters(filters);
    // A choice that cannot be kept is only lost for the next start: nothing is said.
    m_settings->setFilters(filters);
    emit filtersChanged();
    emit listedChanged();
}

void Session::chooseCategoryFile(const QString &hostPath)
{
    chooseSupportFile(SupportFile::Categories, hostPath);
}

QString Session::chosenCategoryFile() const
{
    return m_settings->categoryFile();
}

void Session::chooseSupportFile(SupportFile file, const QString &hostPath)
{
    m_settings->setSupportFile(file, hostPath);
    loadSupportFiles();
}

QString Session::chosenSupportFile(SupportFile file) const
{
    return m_settings->supportFile(file);
}

QString Session::supportFileSource(SupportFile file) const
{
    return m_support ? m_support->readFrom[std::size_t(file)] : QString();
}

bool Session::hasCategories() const
{
    return m_support && !m_support->categories.isEmpty();
}

void Session::loadSupportFiles()
{
    // The files are the whole collection's: each is looked for beside the default build, then
    // beside the others in the list's order, so that another default finds them again.
    QStringList dirs;
    for (const Build &build : m_builds) {
        if (const QString dir = build.location.folder(); !dir.isEmpty() && !dirs.contains(dir, Qt::CaseInsensitive))
            dirs.append(dir);
    }
    if (dirs.isEmpty() && !mameDir().isEmpty())
        dirs.append(mameDir());
    std::array<QString, std::size(kSupportFiles)> chosen;
    for (const SupportFile file : kSupportFiles)
        chosen[std::size_t(file)] = chosenSupportFile(file);
    const quint64 generation = ++m_supportGeneration;
    QtConcurrent::run(&workerPool(), [dirs, chosen] {
        // The one the player chose, while it is there; else the emulators' own, found as DOS finds
        // them (any letter case).
        auto files = std::make_shared<SupportFiles>();
        std::array<QString, std::size(kSupportFiles)> &paths = files->readFrom;
        for (const SupportFile file : kSupportFiles) {
            if (const QString &path = chosen[std::size_t(file)]; !path.isEmpty() && QFileInfo(path).isFile())
                paths[std::size_t(file)] = path;
        }
        for (const QString &dir : dirs) {
            const DirectoryIndex folder(dir);
            for (const SupportFile file : kSupportFiles) {
                if (QString &path = paths[std::size_t(file)]; path.isEmpty())
                    path = folder.hostFileOf(supportFileName(file));
            }
        }
        files->categories = CategoryFile::read(paths[std::size_t(SupportFile::Categories)]);
        files->history = HistoryFile::read(paths[std::size_t(SupportFile::History)]);
        files->mameinfo = HistoryFile::read(paths[std::size_t(SupportFile::MameInfo)]);
        return std::shared_ptr<const SupportFiles>(std::move(files));
    }).then(this, [this, generation](std::shared_ptr<const SupportFiles> files) {
        if (generation != m_supportGeneration)
            return; // a later reading has taken its place
        m_support = std::move(files);
        m_games->setCategories(m_support->categories.isEmpty()
                                   ? nullptr
                                   : std::shared_ptr<const CategoryFile>(m_support, &m_support->categories));
        emit supportFilesRead();
        emit gameKnowledgeChanged();
        // What a file left out is said once, for as long as it leaves that out.
        QStringList leftOut;
        for (const QString *text :
             {&m_support->categories.leftOut(), &m_support->history.leftOut(), &m_support->mameinfo.leftOut()}) {
            if (text->isEmpty())
                continue;
            leftOut << *text;
            if (!m_supportLeftOutSaid.contains(*text))
                emit notice(*text);
        }
        m_supportLeftOutSaid = leftOut;
    });
}

void Session::noteInformationUnread(const QString &why)
{
    if (why == m_informationUnread)
        return;
    m_informationUnread = why;
    emit gameKnowledgeChanged();
}

QString Session::historyOf(const QString &romSet) const
{
    QString set = romSet;
    // The set's own, then its parent's (a clone of a clone goes no further than a few steps).
    for (int step = 0; step < 4 && !set.isEmpty(); ++step) {
        const GameInfo *info = m_games->information(set);
        if (info && !info->history.isEmpty())
            return info->history;
        if (m_support) {
            if (QString text = m_support->history.textOf(set); !text.isEmpty())
                return text;
            if (QString text = m_support->mameinfo.textOf(set); !text.isEmpty())
                return text;
        }
        set = info ? info->cloneOf : QString();
    }
    return {};
}

// ---- the selected game ---------------------------------------------------------------------------

void Session::selectRow(int row)
{
    // The model knows the set of every title it lists: no file is read. Availability follows the
    // selected set's archive, which may have come or gone since.
    if (!m_games->selectRow(row))
        return;
    updateSelectedPresent();
    // The game's own options as the MAME.CFG of the build that runs it holds them now.
    (void)currentMameCfg(locationOf(optionsBuild(m_games->selected()->romSet)).folder());
    followOptionsHome(false);
    emit selectionChanged();
}

bool Session::selectRandom()
{
    const qsizetype shown = m_games->shownCount();
    if (shown == 0)
        return false;
    selectRow(int(QRandomGenerator::global()->bounded(shown)));
    return true;
}

QString Session::picturePath(const QString &romSet, const QString &parent) const
{
    // The set's own snapshot in the emulator's SNAP folder, else its parent's; names as on a DOS
    // disk (the emulator writes "PACMAN.PNG"). The folder is read again only when it changed.
    const DirectoryIndex &snap = m_snapIndex.of(mameDir() + u"SNAP\\"_s);
    for (const QString &set : {romSet, parent}) {
        if (set.isEmpty())
            continue;
        for (const QString &name : {QString(set + u".png"_s), QString(set + u"0000.png"_s)}) {
            if (QString path = snap.hostFileOf(name); !path.isEmpty())
                return path;
        }
    }
    return {};
}

// ---- the player's own records --------------------------------------------------------------------

DatabaseThread &Session::database()
{
    if (!m_database) {
        m_database =
            std::make_unique<DatabaseThread>(m_dataDir.isEmpty() ? DatabaseThread::defaultFolder() : m_dataDir);
        connect(m_database.get(), &DatabaseThread::notice, this, &Session::notice);
    }
    return *m_database;
}

void Session::setInformation(qsizetype build, QHash<QString, GameInfo> information, bool checkPossible)
{
    BuildKnowledge &known = m_knowledge[std::size_t(build)];
    known.information = std::move(information);
    known.checkPossible = checkPossible;
    m_romCheckPossible = std::any_of(m_knowledge.begin(), m_knowledge.end(),
                                     [](const BuildKnowledge &each) { return each.checkPossible; });
    showBuildInformation();
    updateSelectedPresent();
    emit gameKnowledgeChanged();
}

LearningTarget Session::learningTarget(const Build &build) const
{
    const QString dir = build.location.folder();
    LearningTarget target;
    target.emulator = build.hostPath();
    target.infoFile = dos::toHost(infoFilePath(dir)).value_or(QString());
    target.clonesFile = dos::toHost(clonesFilePath(dir)).value_or(QString());
    target.romsFolder = dos::toHost(dir + u"ROMS"_s).value_or(QString());
    target.helpFile = dos::toHost(helpFilePath(dir)).value_or(QString());
    return target;
}

void Session::learnInformation(qsizetype build)
{
    loadSupportFiles(); // a rebuild may come with new support files beside the emulator
    m_learning->learn(learningTarget(m_builds[std::size_t(build)]));
}

void Session::recallKnowledge()
{
    if (emulatorHostPath().isEmpty())
        return;
    std::vector<LearningTarget> targets;
    for (const Build &build : m_builds) {
        if (!build.hostPath().isEmpty())
            targets.push_back(learningTarget(build));
    }
    if (!targets.empty()) {
        m_recalling = true;
        m_learning->recall(targets);
    }
}

void Session::setCheckResults(qsizetype build, QHash<QString, SetCheck> results)
{
    m_knowledge[std::size_t(build)].checks = std::move(results);
    showBuildChecks();
    updateSelectedPresent();
    emit gameKnowledgeChanged();
}

// ---- the builds ----------------------------------------------------------------------------------

void Session::readBuildList()
{
    WindowSettings::BuildList list = m_settings->readBuilds(m_location);
    m_builds = std::move(list.builds);
    m_knowledge.assign(m_builds.size(), BuildKnowledge());
    // Entries the player's hand made that cannot be builds: said once, when an emulator is chosen
    // (the builds are read before that too, with none).
    if (m_location.path.isEmpty())
        return;
    std::vector<WindowSettings::RefusedBuild> unsaid;
    for (const WindowSettings::RefusedBuild &entry : list.refused) {
        const QString said = entry.path + u'\n' + entry.reason;
        if (m_buildsRefusedSaid.contains(said))
            continue;
        m_buildsRefusedSaid.insert(said);
        unsaid.push_back(entry);
    }
    if (!unsaid.empty())
        emit notice(m_settings->refusedBuildsText(unsaid));
}

void Session::saveBuilds()
{
    m_settings->writeBuilds(m_builds);
    emit buildsChanged();
}

qsizetype Session::buildOf(const QString &hostPath) const
{
    if (hostPath.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        if (m_builds[i].hostPath() == hostPath)
            return qsizetype(i);
    }
    return -1;
}

void Session::addBuild(const QString &fileName, const QString &fileTitle)
{
    const Location chosen = chosenLocation(fileName, fileTitle);
    if (const QString refusal = locationRefusal(chosen.folder(), chosen.exec); !refusal.isEmpty())
        throw Failure(refusal);
    if (m_location.path.isEmpty()) {
        chooseEmulator(fileName, fileTitle); // the first build is the default one
        return;
    }
    for (const Build &build : m_builds) {
        if (build.location.path.compare(chosen.path, Qt::CaseInsensitive) == 0) {
            throw Failure(QCoreApplication::translate(
                              "Session",
                              "Kivrel has the emulator %1 on its list already, as \"%2\". Choose another build "
                              "of the emulator, in a folder of its own.")
                              .arg(chosen.path, build.label()));
        }
    }
    m_builds.push_back(Build{chosen, {}, {}, {}, {}});
    m_knowledge.emplace_back();
    saveBuilds();
}

void Session::renameBuild(qsizetype build, const QString &name)
{
    QString kept = name.simplified().left(kMaxTextChars);
    kept.removeIf([](QChar c) { return !c.isPrint(); });
    Build &renamed = m_builds[std::size_t(build)];
    if (renamed.name == kept)
        return;
    renamed.name = kept;
    saveBuilds();
    emit gameKnowledgeChanged(); // the details name the builds
}

void Session::typeBuildVersion(qsizetype build, const QString &version)
{
    if (build < 0 || std::size_t(build) >= m_builds.size())
        return;
    QString kept = version.simplified().left(kMaxTextChars);
    kept.removeIf([](QChar c) { return !c.isPrint(); });
    Build &typed = m_builds[std::size_t(build)];
    const bool byHand = !kept.isEmpty();
    if (typed.versionTyped == byHand && (!byHand || typed.version == kept))
        return;
    typed.versionTyped = byHand;
    if (byHand)
        typed.version = kept;
    saveBuilds();
    emit gameKnowledgeChanged(); // the details and "Run with" name the builds, and the newest may change
}

void Session::removeBuild(qsizetype build)
{
    if (build <= 0 || std::size_t(build) >= m_builds.size())
        return; // the default build goes only when another is made the default
    const QString path = m_builds[std::size_t(build)].hostPath();
    m_settings->retireBuild(path);
    m_records->letGoOfBuild(path);
    m_builds.erase(m_builds.begin() + build);
    m_knowledge.erase(m_knowledge.begin() + build);
    saveBuilds();
    m_catalogueRead.reset(); // the list loses the sets only that build listed
    showBuildInformation();
    showBuildChecks();
    updateSelectedPresent();
    emit gameKnowledgeChanged();
}

void Session::makeDefaultBuild(qsizetype build)
{
    if (build <= 0 || std::size_t(build) >= m_builds.size())
        return;
    const Location chosen = m_builds[std::size_t(build)].location;
    if (const QString refusal = locationRefusal(chosen.folder(), chosen.exec); !refusal.isEmpty())
        throw Failure(refusal);
    writeLocationFile(m_fileSlot, m_programDir->dosPath(), chosen);
    std::swap(m_builds[0], m_builds[std::size_t(build)]);
    std::swap(m_knowledge[0], m_knowledge[std::size_t(build)]);
    m_location = chosen;
    m_catalogueRead.reset();
    saveBuilds();
    showBuildInformation();
    showBuildChecks();
    emit locationChanged();
}

void Session::noteListingMade(qsizetype build, const QString &version)
{
    Build &made = m_builds[std::size_t(build)];
    made.listed = QDateTime::currentDateTimeUtc();
    if (!version.isEmpty() && !made.versionTyped)
        made.version = version;
    saveBuilds();
}

SoundCardNumbers Session::cardNumbersOf(qsizetype build) const
{
    return soundCardNumbersOf(std::size_t(build) < m_builds.size() ? m_builds[std::size_t(build)].version : QString());
}

qsizetype Session::buildToRun(const QString &romSet) const
{
    if (m_builds.size() <= 1)
        return 0;
    std::vector<std::optional<RomStatus>> statuses;
    statuses.reserve(m_builds.size());
    for (const BuildKnowledge &known : m_knowledge) {
        const auto check = known.checks.constFind(romSet);
        if (check == known.checks.constEnd())
            statuses.push_back(std::nullopt);
        else // a build whose emulator cannot run the set is no choice for it
            statuses.push_back(emulatorRuns(*check) ? check->status : RomStatus::Missing);
    }
    const QString pinned = m_records->pinnedPath(romSet);
    const bool checkedSomewhere = std::any_of(
        statuses.begin(), statuses.end(), [](const std::optional<RomStatus> &status) { return status.has_value(); });
    if (checkedSomewhere || buildOf(pinned) >= 0)
        return chooseBuild(m_builds, statuses, pinned);
    // No build checked the set (those that list it give no game information): it goes by its
    // archive, as with one build, with the newest build whose ROMS holds it.
    qsizetype found = -1;
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        const bool there = isSetAvailable(m_builds[i].location.folder(), romSet);
        if (there && (found < 0 || compareVersions(m_builds[i].version, m_builds[std::size_t(found)].version) > 0))
            found = qsizetype(i);
    }
    return found >= 0 ? found : 0;
}

const SetCheck *Session::checkIn(qsizetype build, const QString &romSet) const
{
    if (build < 0 || std::size_t(build) >= m_knowledge.size())
        return nullptr;
    const QHash<QString, SetCheck> &checks = m_knowledge[std::size_t(build)].checks;
    const auto check = checks.constFind(romSet);
    return check == checks.constEnd() ? nullptr : &*check;
}

QString Session::checkSummaryOf(const QString &romSet) const
{
    if (m_builds.size() <= 1)
        return {};
    std::vector<const SetCheck *> checks;
    std::vector<bool> knows;
    std::vector<bool> uninformed;
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        checks.push_back(checkIn(qsizetype(i), romSet));
        const BuildKnowledge &known = m_knowledge[i];
        knows.push_back(known.information.isEmpty() || known.information.contains(romSet));
        // A build that answered its clones but not its game information names only some sets,
        // and checks none: its sets are not checked, not missing from it.
        uninformed.push_back(!known.checkPossible && !known.information.isEmpty());
    }
    return checkSummary(m_builds, checks, knows, uninformed);
}

QStringList Session::noteUnknownOptions(qsizetype build, const QStringList &options)
{
    QStringList learnt;
    if (build < 0 || std::size_t(build) >= m_builds.size())
        return learnt;
    QStringList &known = m_builds[std::size_t(build)].unknownOptions;
    for (const QString &option : options) {
        if (!known.contains(option)) {
            known.append(option);
            learnt.append(option);
        }
    }
    if (!learnt.isEmpty())
        saveBuilds();
    return learnt;
}

void Session::forgetUnknownOptions(qsizetype build)
{
    if (build < 0 || std::size_t(build) >= m_builds.size() || m_builds[std::size_t(build)].unknownOptions.isEmpty())
        return;
    m_builds[std::size_t(build)].unknownOptions.clear();
    saveBuilds();
}

bool Session::isRomCheckPossible(qsizetype build) const
{
    return build >= 0 && std::size_t(build) < m_knowledge.size() && m_knowledge[std::size_t(build)].checkPossible;
}

void Session::showBuildInformation()
{
    if (m_knowledge.size() == 1) {
        m_games->setInformation(m_knowledge.front().information);
        return;
    }
    // The default build's information, and the others' for the sets it does not list.
    QHash<QString, GameInfo> information = m_knowledge.front().information;
    for (std::size_t i = 1; i < m_knowledge.size(); ++i) {
        const QHash<QString, GameInfo> &theirs = m_knowledge[i].information;
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            if (!information.contains(it.key()))
                information.insert(it.key(), it.value());
        }
    }
    m_games->setInformation(std::move(information));
}

void Session::showBuildChecks()
{
    if (m_knowledge.size() == 1) {
        m_games->setCheckResults(m_knowledge.front().checks);
        return;
    }
    std::vector<const QHash<QString, SetCheck> *> each;
    for (const BuildKnowledge &known : m_knowledge)
        each.push_back(&known.checks);
    m_games->setCheckResults(bestChecks(each));
}

} // namespace kivrel
