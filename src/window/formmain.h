#pragma once

#include "catalogue/databaseworker.h"
#include "catalogue/catalogue.h"
#include "catalogue/gamemodel.h"
#include "platform/dirindex.h"
#include "platform/fileslot.h"
#include "platform/services.h"
#include "settings/location.h"
#include "settings/optiontable.h"
#include "settings/profile.h"
#include "window/optionpages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFutureWatcherBase;
class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace kivrel {

class StartReading;
class CheckDatabase;

class FormAbout;
class FullScreenView;
class GameDetailsPanel;
class GameFind;
struct OptionLine;

// The main window. What the user sets and reads lives in its controls: the emulator's location
// on the System page, the option controls, the selected game's set and title. The games, what the
// list shows of them, the selection and what is known of each set live in the game model
// (gameModel); the player's own list and what Kivrel learns in its database, which the model
// copies; the game being played in m_play; the ROM check on a worker. The event handlers run
// the procedures (procedures.cpp), which read the controls and the model, have the subsystems
// (settings, scripts, catalogue) compute with plain values, write the controls and decide what to
// show. The platform services are handed in at construction.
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
    void LoadSettings();
    void FirstRunSetup();
    void ReadLocationFile();
    void ChooseEmulator();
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

    // The emulator's location as the System page shows it, and its folder for joining paths
    // (ending with a backslash when it is not empty).
    Location location() const;
    QString mameDir() const;

    // Runs a command; a failure that nothing inside caught is shown in a message box, so that no
    // command fails silently. The program goes on afterwards.
    void runCommand(const std::function<void()> &command);

    // The message box title of every message the program shows.
    static QString messageTitle();

    const Platform &platform() const { return m_platform; }
    // The message box every later message goes to (the full-screen view routes them).
    void routeMessages(MessageBox *box) { m_platform.messageBox = box; }
    FileSlot &fileSlot() { return m_fileSlot; }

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
    // The games: the catalogue as last read, what the list shows of it, the selected game.
    GameModel *gameModel = nullptr;
    // Kivrel's database of what it learns and of the player's own list, on a thread of its own,
    // opened on first use.
    DatabaseWorker &database();
    // The emulator as the database keys it: its host path ("" when none is chosen).
    QString emulatorHostPath() const;
    // The selected game's ROM set, as Run Game hands it on ("None Selected" before any selection).
    QString selectedRomSet() const;
    static QString noSelection();

    // System page.
    QLabel *lblMamePath = nullptr;
    QLabel *lblMameDir = nullptr;
    QLabel *lblMameExec = nullptr;
    QPushButton *cmdSetPath = nullptr;
    QPushButton *cmdSave = nullptr;

    // The option pages' controls, indexed like the option table.
    std::array<OptionControls, kOptionCount> optionControls{};
    const OptionControls &option(const OptionRow &row) const;

    // Menu bar.
    QMenu *menuFile = nullptr;
    QAction *menuLoad = nullptr; // File > Load, object name "menuRevert"
    QAction *menuSave = nullptr;
    QAction *menuExport = nullptr; // "Export My Games…"
    QAction *menuBar_ = nullptr;   // the separator line of the File menu ("menuBar")
    QAction *menuExit = nullptr;
    QAction *menuRun = nullptr;
    QAction *menuAbout = nullptr;

    // The game list's context menu entry "Favourite" (Ctrl+D): the selected game's mark.
    QAction *menuFavourite = nullptr;

    // The full-screen view and its "View" menu (fullscreenview.cpp).
    FullScreenView *fullScreenView = nullptr;

    // The About dialog, created the first time it is shown.
    FormAbout *formAbout() const { return m_about; }

    // The ROM check runs on a worker; true from its start until its results are in (or it ends
    // without any, or is stopped).
    bool isCheckingRoms() const;

signals:
    // The ROM check has ended and its results are shown.
    void romCheckFinished();
    // What the database knew of the emulator's games at the start is in the model.
    void knowledgeLoaded();
    // The emulator's information, read after a rebuild, is in the model (or was found empty or
    // unreadable, and said so).
    void informationLearnt();

public:
    // The client area's size when the window opens: the design's, with the details beside the
    // game list and the room they need below.
    static QSize defaultClientSize();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPageList();
    void buildGamesPage();
    void buildSystemPage();
    void buildMenus();
    // Shows the selected game's details (details.cpp) and the marks of the game list.
    void showDetails();
    QImage gamePicture(const QString &romSet, const QString &parent) const;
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
    // Throw, with what to do, when DOS could not enter the emulator's folder or would read its
    // name as a command; the second also when the emulator is not there.
    void requireReachableFolder() const;
    void requireEmulator() const;
    // Throws, with what to do, when the emulator is not in its folder.
    void requireEmulatorPresent() const;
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
    // Waits for the program started last to end, the window painting and answering all the
    // while: a busy cursor and a small window with the text and "Stop waiting".
    enum class Waited { Ended, TimedOut, Stopped };
    Waited waitForLastProgram(const QString &text, int timeoutMs);
    // Reads the catalogue (or takes the start's reading of it), noting what its file looked like.
    Listing readCatalogue();
    // True when the model holds the catalogue of this emulator as its file still is.
    bool holdsCurrentCatalogue() const;
    // Lists what the choice shows of the catalogue: filtered from the model when it holds the
    // catalogue as its file still is, else read again.
    void showCatalogue(GameModel::Shown shown);
    struct CatalogueRead {
        QString mameDir;
        FileLook look;
    };
    std::optional<CatalogueRead> m_catalogueRead;
    // Puts games, in their order, into the game model and shows how many the choice lists.
    void showListing(GameListing games, GameModel::Shown shown, std::vector<bool> present = {});

    // Playing (playing.cpp). Starts the game of a set through DOSBox with the hardware the profile
    // asks for, after naming what DOSBox cannot honour (once for the same options) and a missing
    // DPMI host; watches for DOSBox's end without blocking.
    void startGame(const QString &romSet, const QStringList &profile);
    // When DOSBox has ended: the window comes back to the front, and the emulator's error text,
    // if it printed one, is shown with the game's name.
    void gameEnded(const QString &romSet, const QString &title);
    // Says what to do when the emulator needs a DPMI host and its folder has none; with ask, the
    // user chooses whether to start all the same (true: start).
    bool tellMissingDpmiHost(bool ask);
    // Throws the emulator's error text, found in the catalogue instead of a listing, as a
    // Failure with what to do.
    [[noreturn]] void failOnCatalogueError(const QString &errorText);
    QString m_notHonouredShown; // the last notice of what DOSBox cannot honour

    // The player's own list (playerlist.cpp): favourites, plays, the list's order and the export.
    void buildPlayerList();
    // Marks or unmarks the set as a favourite: in the database, the game model and the details.
    void setFavourite(const QString &romSet, bool favourite);
    void favouriteToggleWanted(const QModelIndex &index);
    // When a game's run ended with code 0: one play of it, from m_play, in the database, the game
    // model and the details.
    void countPlay(const QString &romSet);
    // The list's order as the player last chose it (kept with the window's size).
    void restoreOrder();
    void exportMyGames();
    // The game started last: its emulator (as the database keys it), when it began, how long it runs.
    struct PlayStart {
        QString emulator;
        QDateTime started;
        QElapsedTimer clock;
    };
    PlayStart m_play;

    // Puts what the database knows of the emulator's games into the game model; says once when
    // the database could not be used.
    void loadKnowledge();
    std::unique_ptr<DatabaseWorker> m_database;

    // The emulator's information and the ROM check (romchecking.cpp).
    void showInformation(InfoSource source, QHash<QString, GameInfo> details);
    // What the database knew at the start, in the model and the details.
    void showKnowledge(InfoSource source, QHash<QString, GameInfo> details, QHash<QString, SetCheck> results);
    // Reads the emulator's information on a worker; the window shows it, stores it through the
    // database's thread and checks the games against it.
    void learnInformation();
    quint64 m_learnGeneration = 0; // what an earlier reading hands back after a later began is dropped
    // Checks the games on a worker (a QtConcurrent task with a QPromise; romchecking.cpp). Without
    // games (at the start), the check first asks the database what it knows of the emulator,
    // which the model shows as soon as it is read.
    void startRomCheck(std::shared_ptr<const std::vector<GameInfo>> games);
    // Asks the check to stop and cuts it off from the window; never waits for it.
    void stopRomCheck();
    // The window's end: the check is stopped, and the database let go of by the checks (a check
    // still running after a moment stores nothing more).
    void endRomChecks();
    void showCheckProgress(qsizetype done, qsizetype total);
    void romCheckDone(CheckRun run);
    bool m_romCheckPossible = false;
    // The watcher of the running check, on the window's thread: what the check hands back (what
    // the database knew, its progress, its results) reaches the window through it alone, and a
    // check whose watcher is gone reaches it no more. Null when no check runs.
    QFutureWatcherBase *m_checkWatcher = nullptr;
    void forgetCheck();
    // The database as the checks reach it (they may outlive the window); made with the first check.
    std::shared_ptr<CheckDatabase> m_checkDatabase;

    // The window's size and the list's order, kept between starts beside the database (not in the
    // profile).
    QString windowSettingsPath() const;
    void restoreWindowSize();
    void saveWindowSize() const;

    Platform m_platform;
    FileSlot m_fileSlot;
    StartReading *m_startReading = nullptr; // only while Form_Load runs
    // The emulator's ROMS and SNAP folders as last read, for the selection's tests.
    KeptDirectoryIndex m_romsIndex;
    mutable KeptDirectoryIndex m_snapIndex;
    FormAbout *m_about = nullptr;
    QWidget *m_client = nullptr;
};

// How often and how long a game was played ("3 times, 1 h 02 min", "once, 8 s", "Never"), and the
// ROM check's result as the details begin it ("Good", "Bad", "Missing", or why there is none).
QString playedText(const PlayerRecord &record);
QString romCheckText(const SetCheck *check, bool checkPossible, bool informationKnown);
// A title as the details show it: without the listing's quotes.
QString unquotedTitle(const QString &title);
// The player's list as "Export My Games…" writes it: a header and one line a set with a record, by
// set name; fields quoted as CSV needs them, the last play in ISO 8601 (UTC).
QStringList myGamesCsv(const GameListing &listing, const QHash<QString, PlayerRecord> &records);

// Text from a file or the disk as a label shows it: at most a few hundred characters, the rest
// elided (the label itself shows plain text).
QString plainLabelText(const QString &text);

// Places a control on its parent by the design's twips (15 twips are one pixel).
void placeTw(QWidget *widget, int left, int top, int width, int height);
int twips(int tw);

} // namespace kivrel
