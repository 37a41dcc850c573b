#pragma once

#include "catalogue/builds.h"
#include "catalogue/catalogue.h"
#include "catalogue/databasethread.h"
#include "catalogue/gamemodel.h"
#include "catalogue/launchplan.h"
#include "catalogue/learningpipeline.h"
#include "catalogue/playerrecords.h"
#include "catalogue/windowsettings.h"
#include "platform/dirindex.h"
#include "platform/fileslot.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/mamecfg.h"
#include "settings/profile.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kivrel {

class ProgramDir;
class StartReading;

// What Kivrel knows and holds while it runs, for one emulator: where the emulator is, its games
// (the game model: the catalogue, what is shown of it, the selected game and what is known of each
// set), the player's own records, what the emulator's files looked like when they were read, and
// the database that keeps what Kivrel learns. The views call its commands and show what its signals
// say; none of them holds state of its own. A command that cannot be done throws a Failure with
// what the user should read; nothing here shows a message.
class Session final : public QObject {
    Q_OBJECT

public:
    // programDir: where the location file, the profile and the launch script live; dataDir: the
    // folder of the database (empty: the user's data folder).
    Session(ProgramDir *programDir, QString dataDir, QObject *parent = nullptr);
    ~Session() override;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // ---- the emulator's location
    const Location &location() const { return m_location; }
    // Its folder for joining paths (ending with a backslash when one is chosen).
    QString mameDir() const { return m_location.folder(); }
    // The emulator as the database keys it: its host path ("" when none is chosen).
    QString emulatorHostPath() const;
    // Takes a location as it is (read from the location file); says so when it changed.
    void setLocation(const Location &location);
    // Reads the location file over the current location (or takes the start's reading of it).
    void readLocationFile(StartReading *ahead = nullptr);
    // The emulator the user chose in the file dialog (its path and its file name): refused, with
    // what to do, when DOS could not enter its folder or would read its name as a command; else
    // it becomes the location, the location file is written and so is the catalogue script.
    void chooseEmulator(const QString &fileName, const QString &fileTitle);

    // ---- the builds of the emulator
    // The builds, the default one (the location's) first, then the others in the order added.
    // With one build everything reads as for one emulator.
    const std::vector<Build> &builds() const { return m_builds; }
    // Adds the emulator the user chose in the file dialog as another build, refused as
    // chooseEmulator refuses it, and when it is one of the builds already.
    void addBuild(const QString &fileName, const QString &fileTitle);
    // Names a build as the player calls it (an empty name: its version is shown).
    void renameBuild(qsizetype build, const QString &name);
    // The version the player typed for a build; it orders the builds as a learnt one does and
    // stays when the listing is made again. An empty text gives the choice back to the listing
    // (the version learnt stays until the next one is).
    void typeBuildVersion(qsizetype build, const QString &version);
    // Takes a build other than the default off the list. The player's favourites and plays made
    // with it still count; its pins are let go (those sets run with the build the check chooses).
    void removeBuild(qsizetype build);
    // Makes a build the default: it becomes the location (the location file is written), and the
    // default so far becomes another build.
    void makeDefaultBuild(qsizetype build);
    // A build's listing and information were just made: when, and the version it printed (empty:
    // none, the one known stays).
    void noteListingMade(qsizetype build, const QString &version);
    // The build of an emulator's host path; -1 when none is.
    qsizetype buildOf(const QString &hostPath) const;
    // The build a set runs with: the one pinned, else the newest where the check found it Good
    // (see chooseBuild).
    qsizetype buildToRun(const QString &romSet) const;
    // A set's refresh rate in a build's information (else in what the list shows); 0: not known.
    double refreshRateIn(qsizetype build, const QString &romSet) const;
    // What a build's check found of a set; nullptr when it has no result.
    const SetCheck *checkIn(qsizetype build, const QString &romSet) const;
    // The details' "ROM check:" text for a set with several builds (see checkSummary); empty with
    // one build.
    QString checkSummaryOf(const QString &romSet) const;
    // The options a build refused as unknown when a game started with it: left out of its launch
    // line from now on, and kept with the build. Gives those it did not know were unknown before.
    QStringList noteUnknownOptions(qsizetype build, const QStringList &options);
    // Forgets the options a build refused: they are on its launch line again (Emulators…).
    void forgetUnknownOptions(qsizetype build);
    // Whether the check can check a build's sets (its information lists their files).
    bool isRomCheckPossible(qsizetype build) const;
    // A build's location, for its scripts and its start.
    const Location &locationOf(qsizetype build) const { return m_builds[std::size_t(build)].location; }
    // The catalogue script (the catalogue, then whether each set is present) and the information
    // script (the emulator's game information, then the catalogue) in a build's folder; the
    // catalogue script is refused as requireReachable refuses.
    void writeListScript(const Location &location);
    void writeInfoScript(const Location &location);
    // Throw, with what to do, when DOS could not enter a build's folder or would read its name as
    // a command (nothing when none is chosen); when its emulator is not there.
    static void requireReachable(const Location &location);
    static void requirePresent(const Location &location);

    // The slot every file of the program's is read and written through.
    FileSlot &fileSlot() { return m_fileSlot; }

    // ---- the profile and the scripts
    // Writes the profile from these values; returns the lines written.
    QStringList saveProfile(const OptionValues &values);
    // The profile's lines as the file holds them; a missing or unreadable profile throws.
    QStringList readProfile();
    // The launch script from the profile on disk, or from these lines.
    OptionLine writeLaunchScript();
    OptionLine writeLaunchScript(const QStringList &profile);
    // Run Game's plan for a set (empty: none selected; the launch script is written all the same):
    // the build it runs with, chosen once, that build's MAME.CFG read once and what its check
    // found of the set. planOptions completes it from the profile's lines just written (see
    // LaunchPlan::takeProfile), first throwing, with what to do, when DOS could not reach the
    // default build's folder or the plan's.
    LaunchPlan planLaunch(const QString &romSet, const QString &title = {});
    void planOptions(LaunchPlan &plan, const QStringList &profile,
                     const DosBoxDialect &dialect = dosBoxDialect(DosBoxKind::Classic)) const;

    // ---- the games' own options, in the emulator's MAME.CFG
    // A game's own options live in the MAME.CFG of the build that runs it (buildToRun), which reads
    // them; every verb below reads and changes that file alone.
    qsizetype optionsBuild(const QString &romSet) const { return buildToRun(romSet); }
    // The options a game's section sets, as MAME.CFG is now (read again only when it changed).
    // A file Kivrel cannot read or must not edit gives none, and is said once (notice) with why.
    GameOptions gameOptions(const QString &romSet);
    // ---- a game's own DOSBox settings, kept in the player's store for the build it runs with
    // (see buildToRun); the default when it has none. Setting the default lets go of them.
    DosBoxTuning gameTuning(const QString &romSet) const;
    bool hasOwnTuning(const QString &romSet) const;
    void setGameTuning(const QString &romSet, const DosBoxTuning &tuning);

    // Why the MAME.CFG read last (for gameOptions, the selection) gives no options, as said; empty
    // when it was read.
    const QString &mameCfgProblem() const { return m_mameCfgProblem; }
    // How many options a game's section sets, as MAME.CFG was read last (when the game was
    // selected, or changed through Kivrel).
    int ownOptionCount(const QString &romSet) const;
    // How many options each game's section sets, by set name in lower case.
    QHash<QString, int> ownOptionCounts();
    // Makes an option the game's own with this value, or drops the game's own value of options
    // (they hold as for all games again): MAME.CFG is changed in place, every other byte kept.
    // Throws Failure, changing nothing, when the file cannot be written or must not be; a file
    // Kivrel cannot read changes nothing and is not said again (it was, once, when found so).
    void setGameOption(const QString &romSet, const OptionRow &row, const OptionValue &value);
    void resetGameOptions(const QString &romSet, const OptionMask &rows);

    // ---- the games
    GameModel &games() { return *m_games; }
    const GameModel &games() const { return *m_games; }
    // Reads the catalogue on a worker (or hands over the start's reading of it); take the result
    // with takeCatalogue, which notes what its file looked like.
    QFuture<Listing> readCatalogue(StartReading *ahead = nullptr);
    // True when the model holds the catalogue of this emulator as its file still is.
    bool holdsCurrentCatalogue() const;
    // Puts a catalogue read by readCatalogue into the model, showing what the choice keeps.
    void showListing(Listing &&listing, FileLook look, GameModel::Shown shown);
    // What the catalogue file looks like now (taken before a reading begins).
    FileLook catalogueLook() const;
    // Shows another choice of the games held. False when the model does not hold the current
    // catalogue: the caller reads it first.
    bool showHeld(GameModel::Shown shown);
    // Reads the catalogue with whether each set is present, and shows those present. With several
    // builds they are read on a worker and shown when read (listedChanged; a catalogue that cannot
    // be read at all is said through notice).
    void showAvailable();
    // Narrows what is shown to the games whose title or set name holds the text; every view's
    // find field shows it.
    void setFindText(const QString &text);
    const QString &findText() const { return m_findText; }
    // Narrows what is shown to the games the filters let through; they are kept for the next start
    // (in the settings file beside the database) and every view shows them.
    void setFilters(const GameFilters &filters);
    const GameFilters &filters() const { return m_games->filters(); }
    // Kivrel-window.ini: the filters, the category file chosen, the builds, the list's order and
    // the window's size are kept there.
    WindowSettings &settings() { return *m_settings; }

    // ---- the support files beside the emulator
    // Reads catver.ini (the one chosen, else the emulator's own), history.dat and mameinfo.dat on a
    // worker, each from beside the default build, else from beside the first other build that has
    // it; the model and the details take them when read (supportFilesRead). A missing file is
    // no error: it is simply not there. What one that is there left out, and why (it cannot be
    // read, or holds more than is kept), is said once (notice).
    void loadSupportFiles();
    // The catver.ini the player chose (a host path; empty: the one beside the emulator), kept.
    void chooseCategoryFile(const QString &hostPath);
    QString chosenCategoryFile() const;
    // Any of the three chosen by the player (a host path; empty: the one found beside a build),
    // kept, and used over the one found while it is there.
    void chooseSupportFile(SupportFile file, const QString &hostPath);
    QString chosenSupportFile(SupportFile file) const;
    // The host path a support file was read from when last read; empty: none was found.
    QString supportFileSource(SupportFile file) const;
    // Whether catver.ini was found and read (the Category filter can be used).
    bool hasCategories() const;
    // A set's history text: the emulator's information's, else history.dat's, else mameinfo.dat's,
    // else its parent's the same way; empty when none is known.
    QString historyOf(const QString &romSet) const;

    // ---- the selected game
    // Selects the game of a shown row; a selection made again is one all the same.
    void selectRow(int row);
    // Selects one of the games shown, each as likely as the others; false when none is shown.
    bool selectRandom();
    const std::optional<SelectedGame> &selected() const { return m_games->selected(); }
    // The shown row selected last; -1 once what is shown changed since, or before any selection.
    int selectedRow() const { return m_games->selectedRow(); }
    // Whether the selected game can be run (as found when it was selected, or when the check's
    // results came): see canRun.
    bool isSelectedPresent() const { return m_selectedPresent; }
    // Whether a set can be run. Once the ROM check has checked it against the emulator's own
    // information, as the check found it: Good and Bad sets have their files (a Bad one may still
    // run), Missing ones have not; a clone whose files are all in its parent's archive, or a set
    // kept as a folder, is Good. Before that, or for an emulator without that information, whether
    // its archive is in ROMS.
    bool canRun(const QString &romSet);
    // The host path of the picture of a set (its own, else its parent's), empty when none.
    QString picturePath(const QString &romSet, const QString &parent) const;

    // ---- the player's own records: favourites, plays, pins, the list's order, the export
    PlayerRecords &records() { return *m_records; }
    const PlayerRecords &records() const { return *m_records; }

    // ---- what the emulator said and the check found
    // Whether the ROM check can check this emulator's sets (it lists its files).
    bool isRomCheckPossible() const { return m_romCheckPossible; }
    // The learning of the builds' information and the ROM check: its signals say how it goes and
    // what it found; what it learns of a build of the list comes into the model here.
    LearningPipeline &learning() { return *m_learning; }
    // After a build's rebuild: its information files read, stored and its sets checked (and the
    // support files read again).
    void learnInformation(qsizetype build);
    // What the cache holds of every build, into the model, each build checked again (only what
    // changed).
    void recallKnowledge();
    // What the emulator of a build said of its sets (and whether the check can check them: it
    // lists their files), and what the ROM check found; each replaces what was known of that
    // build. The list shows, for each set, the best any build found.
    void setInformation(qsizetype build, QHash<QString, GameInfo> information, bool checkPossible);
    void setCheckResults(qsizetype build, QHash<QString, SetCheck> results);
    // Why what the emulator answered when Rebuild List asked it could not be read, when nothing
    // was learnt from it (empty: it was read, or nothing was asked yet); the details say so in
    // place of the information. Says gameKnowledgeChanged when it changes.
    void noteInformationUnread(const QString &why);
    const QString &informationUnread() const { return m_informationUnread; }
    // The stores of what Kivrel learns and of the player's records, on their own thread, opened on
    // first use.
    DatabaseThread &database();

signals:
    void locationChanged();
    // A build was added, renamed, removed or made the default, or its listing was made.
    void buildsChanged();
    // What the list shows changed: another choice, another catalogue, a record that a choice
    // follows (the list's total may be another).
    void listedChanged();
    void findTextChanged(const QString &text);
    // A game was selected (again, when the same game was selected once more).
    void selectionChanged();
    // What is known of the games changed (information, check results, the player's records): the
    // selected game's details may read otherwise.
    void gameKnowledgeChanged();
    // What the user should know, once, whichever job found it (the database, MAME.CFG, a support
    // file that was left out in part or whole).
    void notice(const QString &text);
    // A game's own options in MAME.CFG changed (through Kivrel).
    void gameOptionsChanged(const QString &romSet);
    // The filters changed, or what they may choose among (another catalogue, new information).
    void filtersChanged();
    // The support files were read (again): the categories and histories may read otherwise.
    void supportFilesRead();

private:
    // How the build numbers its sound cards in its MAME.CFG and on its line (0.35 and later where
    // its version is not known).
    SoundCardNumbers cardNumbersOf(qsizetype build) const;
    // For each game of the listing, whether it can be run (canRun), from whether each set is
    // present in ROMS.
    std::vector<bool> runnable(const GameListing &games, std::vector<bool> present) const;
    void updateSelectedPresent();
    // The builds read again for the location, with nothing known of the others yet.
    void readBuildList();
    void saveBuilds();
    // The model's information and check results from every build's.
    void showBuildInformation();
    void showBuildChecks();

    ProgramDir *m_programDir;
    QString m_dataDir;
    std::unique_ptr<WindowSettings> m_settings;
    QSet<QString> m_buildsRefusedSaid; // the build list's entries refused and said: path and why
    Location m_location;
    std::vector<Build> m_builds;
    // What each build's information and check said, in the builds' order.
    struct BuildKnowledge {
        QHash<QString, GameInfo> information;
        QHash<QString, SetCheck> checks;
        bool checkPossible = false;
    };
    std::vector<BuildKnowledge> m_knowledge;
    FileSlot m_fileSlot;
    GameModel *m_games;
    PlayerRecords *m_records;
    QString m_findText;
    bool m_selectedPresent = false;
    bool m_romCheckPossible = false;
    QString m_informationUnread;
    struct CatalogueRead {
        QString mameDir;
        FileLook look;
    };
    std::optional<CatalogueRead> m_catalogueRead;
    quint64 m_availableGeneration = 0; // the last reading for "Show Available ROMs" with several builds
    // The emulator's ROMS and SNAP folders as last read.
    KeptDirectoryIndex m_romsIndex;
    mutable KeptDirectoryIndex m_snapIndex;
    std::unique_ptr<DatabaseThread> m_database;
    std::unique_ptr<LearningPipeline> m_learning; // goes before the database it reaches
    LearningTarget learningTarget(const Build &build) const;
    // MAME.CFG as last read, and the last problem with it that was said.
    const MameCfg *currentMameCfg(const QString &dir);
    struct CfgRead {
        QString path;
        MameCfgFile file;
    };
    std::optional<CfgRead> m_mameCfg;
    QString m_mameCfgProblem;                      // why the file read last gave no options; empty: it did
    QHash<QString, QString> m_mameCfgProblemsSaid; // by the file's path, the problem said of it
    // Applies a change to MAME.CFG (see changeMameCfg) and says the game's options changed.
    void changeGameOptions(const QString &romSet, const std::function<bool(MameCfg &)> &change);
    // The selected game and the build (its host path) whose MAME.CFG held its options when last
    // looked at: when another build comes to run it, the player is told where its own options stay.
    struct OptionsHome {
        QString romSet;
        QString buildPath;
    };
    OptionsHome m_optionsHome;
    // While the builds' knowledge is recalled at a start, the selected game's build settles
    // without any change of the player's: nothing is said of it.
    bool m_recalling = false;
    void followOptionsHome(bool sayMove);
    struct SupportFiles;
    std::shared_ptr<const SupportFiles> m_support;
    QStringList m_supportLeftOutSaid; // what the support files as last read left out, said
    quint64 m_supportGeneration = 0;
};

} // namespace kivrel
