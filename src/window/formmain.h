#pragma once

#include "catalogue/session.h"
#include "platform/services.h"
#include "settings/location.h"
#include "settings/optiontable.h"
#include "settings/profile.h"
#include "window/commands.h"
#include "window/optionpages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QSpinBox;
class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace kivrel {

class GameLaunch;
struct GameEnd;

class StartReading;

class AnnouncementLabel;
class FilterChoice;
class FormAbout;
class RomListExport;
class BuildsMenus;
class FullScreenView;
class Gamepads;
class GameDetailsPanel;
class GameDosBoxSettings;
class GameFind;
class MainMenus;
class PlayerList;
class SystemPage;
struct OptionLine;

// The main window: the desktop view of the session (catalogue/session.h), which holds what Kivrel
// knows and does (the emulator's location, the games, the selection, the player's records, the
// database). Its controls are private and only show: the event handlers run the procedures
// (procedures.cpp), which call the session, have the subsystems compute with plain values and
// decide what to show; the session's signals bring what changed into the controls. The option
// pages' controls hold the options until they are saved to the profile. The platform services are
// handed in at construction.
class FormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FormMain(const Platform &platform, QWidget *parent = nullptr);
    ~FormMain() override;

    // The start-up sequence; the caller shows the window when it returns.
    void Form_Load();
    // The reading begun before the window was built: Form_Load takes the location file and the
    // catalogue from it instead of reading them again.
    void readAtStart(StartReading *reading) { m_startReading = reading; }

    // Event handlers, each named after its control and event.
    void listMain_Click();
    void menuRevert_Click();
    void menuSave_Click();
    void menuExit_Click();
    void menuRun_Click();
    void menuAbout_Click();
    void menuRandom_Click();
    void cmdDone_Click();
    void cmdSetPath_Click();
    void cmdSave_Click();
    void optShowAll_Click();
    void optShowAvail_Click();
    void optShowWorking_Click();
    void optShowFavourites_Click();
    void cmbOrder_Click();
    void chkFavourite_Click();
    void menuFavourite_Click();
    void menuExport_Click();
    void cmdReBuild_Click();
    void listGames_Click();

    // The procedures.
    // The three that ask the user go on with then (when given) once the user has answered, from the
    // event loop, whatever was chosen.
    void LoadSettings(const std::function<void()> &then = {});
    void FirstRunSetup(const std::function<void()> &then = {});
    void ReadLocationFile();
    void ChooseEmulator(const std::function<void()> &then = {});
    void SaveProfile();
    void LoadProfile();
    void WriteListScript();
    void WriteLaunchScript();
    void ShowAllGames();
    void ShowAvailableGames();
    void ShowWorkingGames();
    void ShowFavouriteGames();
    void SelectGame();
    void RebuildGameList();
    // The same for one of the builds (the default: 0), in its own folder.
    void rebuildBuild(qsizetype build);

    // Runs a command; a failure that nothing inside caught is shown in a message box, so that no
    // command fails silently. The program goes on afterwards.
    void runCommand(const std::function<void()> &command);
    // The same for a command that goes on once a box or dialog is closed: it runs as runCommand
    // runs it, and not at all when the window has gone meanwhile.
    std::function<void()> commandLater(std::function<void()> command);
    // The same, for the views: the window's way of running commands.
    Commands commands();

    // The message box title of every message the program shows.
    static QString messageTitle();

    // What the window is a view of.
    Session &session() { return *m_session; }
    const Session &session() const { return *m_session; }

    const Platform &platform() const { return m_platform; }
    FileSlot &fileSlot();

    // The learning pipeline is under way (reading what is stored, checking); true until its
    // results are in.
    bool isCheckingRoms() const;
    // True while the catalogue is read on a worker or a rebuild is under way.
    bool isListing() const;

    // Opens the full-screen view; the gamepads drive it.
    void openFullScreen();
    void attachGamepads(Gamepads *pads);

signals:
    // The ROM check has ended and its results are shown.
    void romCheckFinished();
    // What the database knew of the emulator's games at the start is in the model.
    void knowledgeLoaded();
    // The emulator's information, read after a rebuild, is in the model (or was found empty or
    // unreadable, and said so).
    void informationLearnt();
    // "Export ROM List…" has written its file (or said why it could not).
    void romListExported();

public:
    // The client area's size when the window opens: the design's, with the details beside the
    // game list and the room they need below.
    static QSize defaultClientSize();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The emulator's location, as the session holds it.
    const Location &location() const;
    QString mameDir() const;
    QString emulatorHostPath() const;
    DatabaseThread &database();
    const OptionControls &option(const OptionRow &row) const;
    // What the labels show when no game is selected.
    static QString noSelection();
    // The session's signals, shown.
    void connectSession();
    void showListedCount();
    void showSelection();
    void showAvailability();

    // Page list and pages.
    QListWidget *listMain = nullptr;
    QGroupBox *frameGames = nullptr;
    QGroupBox *frameVideo = nullptr;
    QGroupBox *frameVAdvanced = nullptr;
    QGroupBox *frameVectors = nullptr;
    QGroupBox *frameAudio = nullptr;
    QGroupBox *frameControls = nullptr;
    QGroupBox *frameMisc = nullptr;
    QGroupBox *frameSystem = nullptr; // the System page, object name "frameMain"
    // The frames in the order of the page list.
    std::array<QGroupBox *, 8> frames{};

    // Games page.
    QListView *listGames = nullptr;
    QRadioButton *optShowAll = nullptr;
    QRadioButton *optShowAvail = nullptr;
    QPushButton *cmdReBuild = nullptr;
    QLabel *lblAvail = nullptr;
    QLabel *lblListedCount = nullptr; // "Total:", the games the choice lists; object name "lblTotalAvail"
    QLabel *lblRomSet = nullptr;
    QLabel *lblGame = nullptr;
    GameFind *gameFind = nullptr;            // the find field under the game list
    GameDetailsPanel *gameDetails = nullptr; // the selected game's details beside it

    // System page: the emulator's location and the DOSBox that runs the games.
    SystemPage *m_systemPage = nullptr;

    // The option pages' controls, indexed like the option table.
    OptionControlSet optionControls{};
    friend void fillNumericLists(FormMain &window);

    // Menu bar: the entries the window's own handlers follow. The File menu and its line are
    // where the other views put their entries.
    MainMenus *m_menus = nullptr;
    QMenu *menuFile = nullptr;
    QAction *menuBar_ = nullptr; // the separator line of the File menu ("menuBar")
    QAction *menuRun = nullptr;
    // The game list's context menu entry "Favourite" (Ctrl+D): the selected game's mark.
    QAction *menuFavourite = nullptr;

    // The full-screen view and its "View" menu.
    FullScreenView *fullScreenView = nullptr;
    std::unique_ptr<MessageBox> m_viewMessages; // the message box while the view may be open
    void buildFullScreenView();
    void buildGameMenu();

    void buildPageList();
    void buildGamesPage();
    void buildSystemPage();
    void buildMenus();
    void orderGamesPageKeys();
    // Shows the selected game's details (details.cpp) and the marks of the game list.
    void showDetails();
    void useGameMarks();
    // Places the Games page's controls for the client area's size.
    void layoutGamesPage();
    enum class Anchor { GrowsWithList, RightOfList, UnderList, UnderListRight };
    struct PlacedControl {
        QWidget *widget;
        QRect design; // its place at the smallest size
        Anchor anchor;
    };
    std::vector<PlacedControl> m_gamesPlaces;
    static constexpr int kDetailsWidth = 316;
    static constexpr int kDetailsExtraHeight = 103;
    void endProgram();
    // File > Save and Run Game.
    void saveCommand();
    void runGameCommand();
    // Writes the profile from the option controls; returns the lines written.
    QStringList saveProfileLines();
    // Writes the launch script from these profile lines and names the lines it left out; returns
    // its option line.
    QString writeLaunchScriptAndTell(const QStringList &profile);
    // Names the profile lines a script left out, if any; returns its option line.
    QString tellLeftOut(const OptionLine &options);
    // The option controls' values, as the profile is written from them.
    OptionValues optionValues() const;
    // Applies one profile line to the option controls.
    void applyProfileLine(const QString &line);
    // Watches for the program started last to end, the window painting and answering all the
    // while: a busy cursor and a small window with the text and "Stop waiting"; done says how the
    // watch ended, from the event loop.
    enum class Waited { Ended, TimedOut, Stopped };
    void waitForLastProgramThen(const QString &text, int timeoutMs, const std::function<void(Waited)> &done);
    // Reads the catalogue on a worker (or takes the start's reading of it, at once), the window
    // answering meanwhile; done takes it and the file's look, taken before the reading.
    void readCatalogueThen(std::function<void(Listing listing, FileLook look)> done);
    quint64 m_readingGeneration = 0;
    int m_readings = 0;
    // The rebuild under way (rebuildBuild), attempt after attempt.
    struct Rebuild;
    std::shared_ptr<Rebuild> m_rebuild;
    void rebuildAttempt(const std::shared_ptr<Rebuild> &run);
    void rebuildRead(const std::shared_ptr<Rebuild> &run, Waited waited);
    void rebuildAfter(const std::shared_ptr<Rebuild> &run, Waited waited, const std::optional<QString> &failure);
    // Runs a step of a rebuild as a command; a failure ends the rebuild.
    void rebuildStep(const std::shared_ptr<Rebuild> &run, const std::function<void()> &step);
    void endRebuild(const std::shared_ptr<Rebuild> &run);
    // Lists what the choice shows of the catalogue: filtered from the model when it holds the
    // catalogue as its file still is, else read again.
    void showCatalogue(GameModel::Shown shown);

    // Playing (playing.cpp). The game's end, as the launch tells it: the window (or the full-screen
    // view when it is open) comes back to the front, and what the launch has to say is shown.
    void gameEnded(const GameEnd &end);
    // Says what to do when the emulator needs a DPMI host and its folder has none.
    void tellMissingDpmiHost();
    // ChooseEmulator's part once the dialog is closed: the file chosen becomes the location.
    void takeChosenEmulator();
    // Throws the emulator's error text, found in the catalogue instead of a listing, as a
    // Failure with what to do.
    [[noreturn]] void failOnCatalogueError(const QString &errorText);

    // The option pages' choice "Options for:" (gameoptions.cpp): "All games" shows and edits the
    // profile's options; "This game (<set>)" the selected game's, its own ones from MAME.CFG's
    // section of the set and the others as for all games, marked so. The profile's options wait
    // meanwhile in m_allGames, and are what the profile is saved from.
    struct ScopeControls {
        QComboBox *choice = nullptr;
        QPushButton *reset = nullptr;
    };
    std::array<ScopeControls, 6> m_scopeControls{};
    bool m_gameScope = false;
    QString m_scopeSet;       // the game whose options the pages show
    OptionValues m_allGames;  // the options for all games, while a game's are shown
    OptionValues m_shownGame; // what the pages showed of the game's options when they were filled
    // The valued options ticked for the game while their field held no value: shown ticked, with
    // the emulator's own default in the field, and written once a value is chosen.
    OptionMask m_ownAwaitingValue{};
    // The build (its host path) whose MAME.CFG the choice "This game" was last shown for.
    QString m_scopeBuild;
    bool m_fillingPages = false;
    void buildScopeChoice();
    void connectGameOptionEdits();
    // The choice's items for the selected game; a game's pages follow the selection.
    void showScopeChoice();
    void chooseScope(bool thisGame);
    // Fills the pages with the game's options and marks the inherited ones.
    void showGameOptions();
    void showOptionValues(const OptionValues &values);
    OptionValues controlValues() const;
    // The user changed a control while a game's options are shown: what changed becomes its own.
    void gameOptionEdited();
    void resetPageOptions(OptionPage page);
    // A game's own DOSBox settings on the Misc page: offered with "This game", kept for the build
    // the game runs with, applied at once; with "All games" they show what every game runs with.
    GameDosBoxSettings *m_dosBoxSettings = nullptr;
    void buildTuningControls();
    void showTuning();
    // Browsing: the filters, the catver.ini chosen, the history text; and the ROM list's export.
    void buildBrowsing();
    void showHistory();
    FilterChoice *m_filterChoice = nullptr;
    RomListExport *m_romListExport = nullptr;

    // The builds of the emulator: File > "Add Emulator…" and "Emulators…", and "Run with ▸" for
    // the selected game.
    void buildBuildMenus();
    void menuAddEmulator_Click();
    void menuEmulators_Click();
    void AddEmulator();
    void addChosenEmulator(); // once the dialog is closed
    // Another default, or a build fewer: the list and the records follow.
    void buildsListChanged();
    BuildsMenus *m_buildsMenus = nullptr;

    // The player's own list: favourites, the list's order and the export.
    void buildPlayerList();
    PlayerList *m_playerList = nullptr;

    // Puts what the database knows of the emulator's games into the game model; says once when
    // the database could not be used.
    void loadKnowledge();

    // What the window shows of the learning pipeline (romchecking.cpp): the check's progress,
    // its end, a failure to read the information.
    void connectLearning();
    void showCheckProgress(qsizetype done, qsizetype total);

    // What the window says of changes (announcing.cpp): the status bar's line, "Filters on", why
    // an empty list is empty, why Run Game did not start a game.
    AnnouncementLabel *lblStatus = nullptr;
    QLabel *lblFiltersOn = nullptr;
    void buildStatusLine();
    void announce(const QString &text);
    void announceChoices();
    // The focus back on this window once a dialog of its own has closed.
    void takeBackFocus();
    void showListState();
    QString emptyListReason() const;
    // The selected game is among those listed: the details show it and Run Game may start it.
    bool isSelectionListed() const;
    QString whyNotRun() const;

    // The window's size and the list's order, kept between starts beside the database (not in the
    // profile).
    void restoreWindowSize();
    void saveWindowSize() const;
    // The set selected when Kivrel ended last: selected once the list first shows it.
    QString m_lastGame;
    void selectLastGame();

public:
    // Where a window goes so that it lies within the room (as far as it fits; its top left corner
    // always in it).
    static QPoint placedWithin(const QRect &window, const QRect &area);

private:
    Platform m_platform;
    std::unique_ptr<Session> m_session;
    // Run Game's playing: starts a planned game and tells its end.
    GameLaunch *m_launch = nullptr;
    StartReading *m_startReading = nullptr; // only while Form_Load runs
    FormAbout *m_about = nullptr;
    QWidget *m_client = nullptr;
};

// How often and how long a game was played ("3 times, 1 h 02 min", "once, 8 s", "Never"), and the
// ROM check's result as the details begin it ("Good", "Bad", "Missing", or why there is none).
QString playedText(const PlayerRecord &record);
QString romCheckText(const SetCheck *check, bool checkPossible, bool informationKnown);

// Fills the option pages' numeric lists, the start's first step (Form_Load does it).
void fillNumericLists(FormMain &window);

// Text from a file or the disk as a label shows it: at most a few hundred characters, the rest
// elided (the label itself shows plain text).
QString plainLabelText(const QString &text);

// Places a control on its parent by the design's twips (15 twips are one pixel).
void placeTw(QWidget *widget, int left, int top, int width, int height);
int twips(int tw);

} // namespace kivrel
