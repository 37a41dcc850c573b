#include "window/formmain.h"
#include "window/focuskeeper.h"
#include "window/mnemonics.h"

#include "catalogue/gamelaunch.h"
#include "catalogue/windowsettings.h"

#include "platform/dospath.h"
#include "platform/failure.h"
#include "window/buildsmenus.h"
#include "window/filterchoice.h"
#include "window/formabout.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"
#include "window/mainmenus.h"
#include "window/optionpages.h"
#include "window/playerlist.h"
#include "window/romlistexport.h"
#include "window/systempage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// One page: its entry in the page list, the object name and caption of its frame, and whether the
// frame is visible before a page is first chosen.
struct PageEntry {
    QString text;
    QString frameName;
    QString caption;
    bool visibleWhenCreated;
};

// The pages' names and captions, in the language of the catalogue loaded when asked.
std::array<PageEntry, 8> pageEntries()
{
    struct Entry {
        const char *name;
        const char16_t *frameName;
        const char *caption;
        bool visibleWhenCreated;
    };
    static constexpr std::array<Entry, 8> kEntries{{
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "Games"), u"frameGames", QT_TRANSLATE_NOOP("kivrel::FormMain", "Games"),
         false},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "Video"), u"frameVideo",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Video Configuration"), true},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "  Advanced"), u"frameVAdvanced",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Video Confiuration - Advanced"), false},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "  Vectors"), u"frameVectors",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Video Configuration - Vectors"), true},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "Audio"), u"frameAudio",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Audio Configuration"), false},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "Controls"), u"frameControls",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Control Configuration"), true},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "Miscellaneous"), u"frameMisc",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "Miscellaneous Configuration"), true},
        {QT_TRANSLATE_NOOP("kivrel::FormMain", "System"), u"frameMain",
         QT_TRANSLATE_NOOP("kivrel::FormMain", "System Configuration"), false},
    }};
    std::array<PageEntry, 8> entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {QCoreApplication::translate("kivrel::FormMain", kEntries[i].name),
                      QString::fromUtf16(kEntries[i].frameName),
                      QCoreApplication::translate("kivrel::FormMain", kEntries[i].caption),
                      kEntries[i].visibleWhenCreated};
    return entries;
}

template <typename T>
T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *created = named(new QLabel(text, parent), name);
    created->setTextFormat(Qt::PlainText); // titles, sets and folders from files are never markup
    return created;
}

} // namespace

void fillNumericLists(FormMain &window)
{
    fillNumericLists(window.optionControls);
}

QString plainLabelText(const QString &text)
{
    // Counted in UTF-16 units: 300 are shown whole, while 301 become the first 300 and an
    // ellipsis.
    constexpr qsizetype kMostShown = 300;
    return text.size() <= kMostShown ? text : text.first(kMostShown) + u'…';
}

int twips(int tw)
{
    // Fifteen twips make one pixel, rounded to the nearest for lengths from zero up: 22 gives 29 /
    // 15 = 1, 23 gives 30 / 15 = 2, and 1335 gives 89.
    return (tw + 7) / 15;
}

void placeTw(QWidget *widget, int left, int top, int width, int height)
{
    // Each value is rounded by itself, so the right edge is the rounded left plus the rounded
    // width.
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QString FormMain::messageTitle()
{
    return tr("Kivrel MSG!");
}

FormMain::FormMain(const Platform &platform, QWidget *parent)
    : QMainWindow(parent), m_platform(platform),
      m_session(std::make_unique<Session>(platform.programDir, platform.dataDir))
{
    setObjectName(u"formMain"_s);
    setWindowTitle(tr("Kivrel"));
    setWindowIcon(QIcon(u":/kivrel/icons/kivrel.png"_s));
    // A sizeable border with a close box and a maximise button: the Games page grows with the
    // window, the option pages keep their places.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);

    m_client = new QWidget(this);
    m_client->setObjectName(u"formMainClient"_s);
    m_client->setMinimumSize(defaultClientSize()); // room for the find field and the game's details
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    buildPageList();
    buildGamesPage();
    buildSystemPage();
    buildOptionPages(optionControls, frames);
    buildScopeChoice();
    buildTuningControls();
    buildMenus();
    buildFullScreenView();
    buildGameMenu();
    buildPlayerList();
    buildBrowsing();
    buildBuildMenus();
    // The list's context menu begins with Run Game.
    const QList<QAction *> listActions = listGames->actions();
    auto *runSeparator = new QAction(this);
    runSeparator->setSeparator(true);
    listGames->insertActions(listActions.value(0), {menuRun, runSeparator});
    giveMnemonics(this);
    // After every dialog the keyboard comes back to the window in front.
    new FocusKeeper(
        [this]() -> QWidget * {
            if (fullScreenView && fullScreenView->isOpen())
                return fullScreenView;
            return this;
        },
        this);
    orderGamesPageKeys();
    connectSession();
    m_launch = new GameLaunch(*m_session, *m_platform.programStart, this);
    connect(m_launch, &GameLaunch::ended, this, &FormMain::gameEnded);
    buildStatusLine();
    announceChoices();
    resize(sizeHint());
    layoutGamesPage();
}

void FormMain::orderGamesPageKeys()
{
    // Tab goes round the Games page as it reads: the pages, the list and its find field, the
    // "Show …" choice, Rebuild List, then the details beside them.
    QWidget *find = m_client->findChild<QWidget *>(u"txtFind"_s);
    const std::array<QRadioButton *, 4> choice{optShowAll, optShowAvail, gameDetails->showWorking(),
                                               gameDetails->showFavourites()};
    QWidget *const order[] = {listMain,
                              listGames,
                              find,
                              choice[0],
                              choice[1],
                              choice[2],
                              choice[3],
                              cmdReBuild,
                              gameDetails->order(),
                              gameDetails->favourite(),
                              gameDetails->pages()};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        if (order[i] && order[i + 1])
            setTabOrder(order[i], order[i + 1]);
    // The choice is one stop of Tab, entered on its checked button; the arrows move within it.
    const auto tabStopOnChecked = [choice] {
        for (QRadioButton *button : choice)
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton *button : choice)
        connect(button, &QRadioButton::toggled, this, tabStopOnChecked);
    tabStopOnChecked();
}

QSize FormMain::defaultClientSize()
{
    return {twips(7140) + kDetailsWidth, twips(4755) + kDetailsExtraHeight};
}

bool FormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutGamesPage();
    // The event is only watched: it goes on to the client widget as usual.
    return QMainWindow::eventFilter(watched, event);
}

void FormMain::restoreWindowSize()
{
    const std::optional<WindowSettings::Placement> kept = m_session->settings().placement();
    if (!kept)
        return;
    if (kept->size.isValid()) {
        // Never larger than the screen's room, whatever size was kept on another screen or scale.
        QSize size = kept->size.expandedTo(minimumSizeHint());
        if (const QScreen *screen = QApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSize());
        resize(size);
    }
    if (kept->maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void FormMain::saveWindowSize() const
{
    // A folder that cannot be written keeps the size it had.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    m_session->settings().setPlacement({normal.size(), isMaximized(), normal.topLeft()});
    if (const std::optional<SelectedGame> &selected = m_session->selected())
        m_session->settings().setLastGame(selected->romSet);
}

void FormMain::layoutGamesPage()
{
    // At the smallest size every control of the design keeps its place; what the window grows
    // beyond it goes half to the list, half to the details, and all its height to both.
    const QSize client = m_client->size();
    // The smallest size is also the base of all growth: at or below it wider and taller are 0.
    const QSize least = defaultClientSize();
    const int wider = std::max(0, client.width() - least.width());
    const int taller = std::max(0, client.height() - least.height());
    // An odd pixel goes to the details: 101 pixels wider gives the list 50, and the details 101 -
    // 50 = 51.
    const int half = wider / 2;
    frameGames->setGeometry(twips(1560), 0, twips(5535) + kDetailsWidth + wider,
                            twips(4695) + kDetailsExtraHeight + taller);
    for (const PlacedControl &placed : m_gamesPlaces) {
        // Starts from the design position each time, not from the present one, or the growth would
        // add up with every resize.
        QRect r = placed.design;
        switch (placed.anchor) {
        case Anchor::GrowsWithList:
            r.setWidth(r.width() + half);
            r.setHeight(r.height() + kDetailsExtraHeight + taller);
            break;
        case Anchor::RightOfList: r.translate(half, 0); break;
        case Anchor::UnderList:
            r.translate(0, kDetailsExtraHeight + taller);
            r.setWidth(r.width() + half);
            break;
        case Anchor::UnderListRight: r.translate(half, kDetailsExtraHeight + taller); break;
        }
        placed.widget->setGeometry(r);
    }
    // The details begin beyond the controls beside the list and move right by the list's half. At
    // the smallest size left is 369 - 4 = 365. The frame's right edge stays 12 pixels beyond the
    // panel's at any width, as half cancels out of left + width.
    const int left = twips(5535) - 4 + half;
    const int width = kDetailsWidth - 8 + wider - half;
    gameDetails->showWorking()->setGeometry(left, 16, width, 19);
    gameDetails->showFavourites()->setGeometry(left, 36, width, 19);
    // Below the two filter buttons, which end at 55, and 8 pixels short of the frame's bottom. The
    // frame's height was set above, so this must follow it.
    gameDetails->setGeometry(left, 62, width, frameGames->height() - 62 - 8);
    gameDetails->place(); // now, even while the window is hidden
}

FormMain::~FormMain()
{
    // The views go before the session they show.
    delete fullScreenView;
    delete takeCentralWidget();
}

FileSlot &FormMain::fileSlot()
{
    return m_session->fileSlot();
}

void FormMain::connectSession()
{
    Session &session = *m_session;
    connect(&session, &Session::listedChanged, this, &FormMain::showListedCount);
    connect(&session, &Session::selectionChanged, this, &FormMain::showSelection);
    connect(&session, &Session::gameKnowledgeChanged, this, [this] {
        showAvailability(); // the check's results decide what runs
        showDetails();
        // Another build runs the selected game (a pin, a check): its MAME.CFG holds the options.
        const std::optional<SelectedGame> &selected = m_session->selected();
        if (selected &&
            m_session->builds()[std::size_t(m_session->optionsBuild(selected->romSet))].hostPath() != m_scopeBuild)
            showScopeChoice();
    });
    connect(&session, &Session::gameOptionsChanged, this, &FormMain::showDetails);
    // Whichever job found it, what the user should know (the database, MAME.CFG) is said here, once.
    connect(&session, &Session::notice, this,
            [this](const QString &text) { m_platform.messageBox->show(text, messageTitle()); });
    connectLearning();
}

void FormMain::showAvailability()
{
    const bool present = isSelectionListed() && m_session->isSelectedPresent();
    menuRun->setEnabled(present);
    lblAvail->setText(present ? tr("Yes") : tr("No"));
}

void FormMain::showListedCount()
{
    lblListedCount->setText(QString::number(m_session->games().listedCount()));
}

void FormMain::showSelection()
{
    // The set's and title's labels keep the last selection; the details and Run Game follow what
    // is listed (showDetails, showAvailability).
    const std::optional<SelectedGame> &selected = m_session->selected();
    lblRomSet->setText(selected ? plainLabelText(selected->romSet) : noSelection());
    lblGame->setText(selected ? plainLabelText(selected->title) : noSelection());
    showAvailability();
    showScopeChoice();
    // Selected elsewhere (the full-screen view): this list follows.
    const int row = m_session->selectedRow();
    // The session already has this row as selected, so the list's currentChanged handler finds no
    // difference and does not select the game again. The comparison here also spares a list that
    // already stands on the row.
    if (row >= 0 && listGames->currentIndex().row() != row)
        listGames->setCurrentIndex(m_session->games().index(row));
    showDetails();
}

void FormMain::buildPageList()
{
    listMain = named(new QListWidget(m_client), u"listMain"_s);
    listMain->setSelectionMode(QAbstractItemView::SingleSelection);
    listMain->setSortingEnabled(false);
    listMain->setAccessibleName(tr("Pages"));
    placeTw(listMain, 120, 120, 1335, 4155);
    std::size_t i = 0;
    for (const PageEntry &entry : pageEntries()) {
        listMain->addItem(entry.text);
        auto *frame = named(new QGroupBox(entry.caption, m_client), entry.frameName);
        placeTw(frame, 1560, 0, 5535, 4335);
        frame->setVisible(entry.visibleWhenCreated);
        frames[i++] = frame;
    }
    frameGames = frames[0];
    frameVideo = frames[1];
    frameVAdvanced = frames[2];
    frameVectors = frames[3];
    frameAudio = frames[4];
    frameControls = frames[5];
    frameMisc = frames[6];
    frameSystem = frames[7];
    // The page switch runs whenever the selection is set, by the user or by the program.
    connect(listMain, &QListWidget::currentRowChanged, this, &FormMain::listMain_Click);
}

void FormMain::buildGamesPage()
{
    QGroupBox *page = frameGames;
    placeTw(page, 1560, 0, 5535, 4695); // taller than the other pages by the find field
    listGames = named(new GameListView(page), u"listGames"_s);
    listGames->setAccessibleName(tr("Games"));
    listGames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listGames->setSelectionMode(QAbstractItemView::SingleSelection);
    listGames->setUniformItemSizes(true);
    listGames->setModel(&m_session->games());
    placeTw(listGames, 120, 240, 2895, 3975);
    // A selection by mouse or keyboard runs the game selection, as a list box's Click does.
    connect(listGames->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_session->selectedRow())
                    listGames_Click();
            });
    // A click on the entry already selected selects it again: its archive may have come since.
    connect(static_cast<GameListView *>(listGames), &GameListView::reselected, this, &FormMain::listGames_Click);
    gameFind = new GameFind(page, listGames, *m_session);
    gameDetails = new GameDetailsPanel(page);
    connect(gameDetails->showWorking(), &QRadioButton::clicked, this, &FormMain::optShowWorking_Click);
    useGameMarks();
    connect(gameFind, &GameFind::runRequested, this, &FormMain::menuRun_Click);
    connect(gameFind, &GameFind::pageWanted, this, [this] { listMain->setCurrentRow(0); }); // "Games" is first

    optShowAll = named(new QRadioButton(tr("Show All ROMs"), page), u"optShowAll"_s);
    placeTw(optShowAll, 3120, 300, 2295, 285);
    optShowAll->setChecked(true);
    optShowAvail = named(new QRadioButton(tr("Show Available ROMs"), page), u"optShowAvail"_s);
    placeTw(optShowAvail, 3120, 600, 2295, 285);
    connect(optShowAll, &QRadioButton::clicked, this, &FormMain::optShowAll_Click);
    connect(optShowAvail, &QRadioButton::clicked, this, &FormMain::optShowAvail_Click);

    cmdReBuild = named(new QPushButton(tr("Rebuild List"), page), u"cmdReBuild"_s);
    placeTw(cmdReBuild, 3120, 960, 1335, 375);
    connect(cmdReBuild, &QPushButton::clicked, this, &FormMain::cmdReBuild_Click);

    placeTw(label(page, u"lblMisc1"_s, tr("Available:")), 3120, 1560, 975, 255);
    lblAvail = label(page, u"lblAvail"_s, tr("No"));
    placeTw(lblAvail, 4200, 1560, 1215, 255);
    placeTw(label(page, u"lblMisc2"_s, tr("Total:")), 3120, 1860, 975, 255);
    lblListedCount = label(page, u"lblTotalAvail"_s, u"0"_s);
    placeTw(lblListedCount, 4200, 1860, 1215, 255);
    placeTw(label(page, u"lblMisc3"_s, tr("Current ROMSet Name:")), 3120, 2280, 2295, 255);
    lblRomSet = label(page, u"lblRomSet"_s, noSelection());
    lblRomSet->setTextFormat(Qt::PlainText);
    placeTw(lblRomSet, 3120, 2520, 2295, 255);
    placeTw(label(page, u"lblMisc7"_s, tr("Current Game Name:")), 3120, 2880, 2295, 255);
    lblGame = label(page, u"lblGame"_s, noSelection());
    lblGame->setTextFormat(Qt::PlainText);
    lblGame->setWordWrap(true);
    lblGame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTw(lblGame, 3120, 3120, 2295, 1095);

    // Where each control of the page goes when the window grows.
    m_gamesPlaces.push_back({listGames, listGames->geometry(), Anchor::GrowsWithList});
    m_gamesPlaces.push_back({gameFind->field(), gameFind->field()->geometry(), Anchor::UnderList});
    m_gamesPlaces.push_back({gameFind->shownCount(), gameFind->shownCount()->geometry(), Anchor::UnderListRight});
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->x() >= twips(3120) - 1 && child != gameFind->shownCount())
            m_gamesPlaces.push_back({child, child->geometry(), Anchor::RightOfList});
    }
}

void FormMain::buildSystemPage()
{
    m_systemPage = new SystemPage(frameSystem, *m_session, m_platform);
    connect(m_systemPage, &SystemPage::setPathClicked, this, &FormMain::cmdSetPath_Click);
    connect(m_systemPage, &SystemPage::saveClicked, this, &FormMain::cmdSave_Click);
}

void FormMain::buildMenus()
{
    m_menus = new MainMenus(this);
    menuFile = m_menus->fileMenu();
    menuBar_ = m_menus->fileSeparator();
    menuRun = m_menus->runAction();
    connect(m_menus, &MainMenus::loadClicked, this, &FormMain::menuRevert_Click);
    connect(m_menus, &MainMenus::saveClicked, this, &FormMain::menuSave_Click);
    connect(m_menus, &MainMenus::exportClicked, this, &FormMain::menuExport_Click);
    connect(m_menus, &MainMenus::exitClicked, this, &FormMain::menuExit_Click);
    connect(m_menus, &MainMenus::runClicked, this, &FormMain::menuRun_Click);
    connect(m_menus, &MainMenus::aboutClicked, this, &FormMain::menuAbout_Click);
    connect(m_menus, &MainMenus::randomClicked, this, &FormMain::menuRandom_Click);
}

void FormMain::buildGameMenu()
{
    m_menus->addGameMenu();
}

void FormMain::menuRandom_Click()
{
    // One of the games the list shows now: the choice, the find text and the filters kept.
    if (m_session->selectRandom())
        listGames->scrollTo(listGames->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FormMain::buildFullScreenView()
{
    fullScreenView = new FullScreenView(*m_session, m_platform.programStart, this);
    // The "View" menu after the entries above.
    m_menus->addViewMenu(fullScreenView->fullScreenAction());
    connect(fullScreenView, &FullScreenView::runWanted, this, &FormMain::menuRun_Click);
    connect(fullScreenView, &FullScreenView::opened, this, &QWidget::hide);
    connect(fullScreenView, &FullScreenView::left, this, [this] {
        show();
        raise();
        activateWindow();
        const QModelIndex current = listGames->currentIndex();
        if (current.isValid())
            listGames->scrollTo(current, QAbstractItemView::PositionAtCenter);
        // Back at the game the view had, in the list: the Games page and its list in front.
        listMain->setCurrentRow(0);
        listGames->setFocus(Qt::OtherFocusReason);
    });
    // While the view is open, the window's messages are shown in it.
    if (m_platform.messageBox) {
        m_viewMessages = fullScreenView->messagesOver(m_platform.messageBox);
        m_platform.messageBox = m_viewMessages.get();
    }
}

void FormMain::openFullScreen()
{
    fullScreenView->open();
}

void FormMain::attachGamepads(Gamepads *pads)
{
    fullScreenView->attachGamepads(pads);
}

void FormMain::runCommand(const std::function<void()> &command)
{
    commands().run(command);
}

std::function<void()> FormMain::commandLater(std::function<void()> command)
{
    return commands().later(std::move(command));
}

Commands FormMain::commands()
{
    return Commands(this, *m_session, m_platform);
}

void FormMain::Form_Load()
{
    // The game selected when Kivrel ended is selected again once the list shows it.
    m_lastGame = m_session->settings().lastGame();
    fillNumericLists(optionControls);
    frameGames->setVisible(true);
    // Selecting "Games" runs the page switch, which leaves only the Games page visible.
    const QList<QListWidgetItem *> games = listMain->findItems(tr("Games"), Qt::MatchExactly);
    if (!games.isEmpty())
        listMain->setCurrentItem(games.first());
    m_playerList->showOrder();
    // At the first start the games are shown once the emulator has been chosen (or not).
    runCommand([this] {
        LoadSettings([this] {
            runCommand([this] { ShowAllGames(); });
            m_startReading = nullptr; // the start's files are read; later commands read them anew
            runCommand([this] { loadKnowledge(); });
        });
    });
    // Shown where it was, else centred on the screen, once the sequence has finished (by the
    // caller); within the screen's room at any scale.
    if (QScreen *screen = QApplication::primaryScreen()) {
        adjustSize();
        restoreWindowSize();
        const std::optional<WindowSettings::Placement> kept = m_session->settings().placement();
        QScreen *at = kept && kept->position ? QGuiApplication::screenAt(*kept->position) : nullptr;
        const QRect area = (at ? at : screen)->availableGeometry();
        const QPoint place = at ? *kept->position : area.center() - QPoint(width() / 2, height() / 2);
        move(placedWithin(QRect(place, size()), area));
    }
}

QPoint FormMain::placedWithin(const QRect &window, const QRect &area)
{
    // As much of the window as the room takes, its top left corner (the menus and the page list)
    // always in it.
    const int x = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
    return {x, y};
}

void FormMain::listMain_Click()
{
    const QListWidgetItem *item = listMain->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    const auto entries = pageEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text != text)
            continue;
        for (std::size_t j = 0; j < frames.size(); ++j)
            frames[j]->setVisible(j == i);
        return;
    }
}

void FormMain::menuRevert_Click()
{
    runCommand([this] { LoadProfile(); });
}

void FormMain::menuSave_Click()
{
    runCommand([this] { saveCommand(); });
}

void FormMain::cmdSave_Click()
{
    // "Save Config" does what File > Save does.
    menuSave_Click();
}

void FormMain::menuRun_Click()
{
    if (!menuRun->isEnabled()) {
        announce(whyNotRun()); // Enter on a game that cannot run says why
        return;
    }
    runCommand([this] { runGameCommand(); });
}

void FormMain::menuExit_Click()
{
    endProgram();
}

void FormMain::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program like File > Exit; it is never cancelled.
    event->accept();
    // Hides the window and asks the event loop to end, which happens once control is back in the
    // loop.
    endProgram();
}

void FormMain::endProgram()
{
    // Ends at once: nothing is written, every window closes.
    if (m_about)
        m_about->hide();
    // The window's size and maximised state are still stored here; the option pages are not saved.
    saveWindowSize();
    hide();
    QCoreApplication::exit(0);
}

void FormMain::menuAbout_Click()
{
    setEnabled(false);
    if (!m_about) {
        m_about = new FormAbout(this);
        connect(m_about, &FormAbout::dismissed, this, &FormMain::cmdDone_Click);
    }
    // Disabling the main window disables the windows it owns too; the dialog is the one that
    // takes the input now.
    m_about->setEnabled(true);
    m_about->showCentred();
}

void FormMain::cmdDone_Click()
{
    setEnabled(true);
    if (m_about)
        m_about->hide();
    takeBackFocus();
}

void FormMain::takeBackFocus()
{
    // Where no window manager hands the focus on (a bare X server), a dialog that closes would
    // leave it with no window of Kivrel's: this window takes it back.
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void FormMain::cmdSetPath_Click()
{
    runCommand([this] { ChooseEmulator(); });
}

void FormMain::optShowAll_Click()
{
    runCommand([this] { ShowAllGames(); });
}

void FormMain::optShowAvail_Click()
{
    runCommand([this] { ShowAvailableGames(); });
}

void FormMain::optShowWorking_Click()
{
    runCommand([this] { ShowWorkingGames(); });
}

void FormMain::optShowFavourites_Click()
{
    runCommand([this] { ShowFavouriteGames(); });
}

void FormMain::ShowFavouriteGames()
{
    showCatalogue(GameModel::Shown::Favourites);
}

void FormMain::buildPlayerList()
{
    m_playerList = new PlayerList(this, listGames, gameDetails, fullScreenView, *m_session, m_platform, commands());
    menuFavourite = m_playerList->favouriteAction();
    connect(m_playerList, &PlayerList::showFavouritesClicked, this, &FormMain::optShowFavourites_Click);
    connect(m_playerList, &PlayerList::favouriteBoxClicked, this, &FormMain::chkFavourite_Click);
    connect(m_playerList, &PlayerList::favouriteTriggered, this, &FormMain::menuFavourite_Click);
    connect(m_playerList, &PlayerList::orderChosen, this, &FormMain::cmbOrder_Click);
}

void FormMain::chkFavourite_Click()
{
    m_playerList->markFromBox();
}

void FormMain::menuFavourite_Click()
{
    m_playerList->toggleFavourite();
}

void FormMain::cmbOrder_Click()
{
    m_playerList->takeOrder();
}

void FormMain::menuExport_Click()
{
    runCommand([this] { m_playerList->exportMyGames(); });
}

void FormMain::buildBrowsing()
{
    m_filterChoice = new FilterChoice(gameDetails, *m_session, m_platform, commands());
    m_romListExport = new RomListExport(this, menuFile, menuBar_, *m_session, m_platform, commands());
    connect(m_romListExport, &RomListExport::exported, this, &FormMain::romListExported);
}

void FormMain::showHistory()
{
    m_filterChoice->showHistory(isSelectionListed());
}

void FormMain::buildBuildMenus()
{
    m_buildsMenus = new BuildsMenus(this, menuFile, menuBar_, listGames, *m_session, m_platform, commands());
    connect(m_buildsMenus, &BuildsMenus::addEmulatorClicked, this, &FormMain::menuAddEmulator_Click);
    connect(m_buildsMenus, &BuildsMenus::emulatorsClicked, this, &FormMain::menuEmulators_Click);
    connect(m_buildsMenus, &BuildsMenus::runWanted, this, &FormMain::menuRun_Click);
    connect(m_buildsMenus, &BuildsMenus::rebuildWanted, this,
            [this](qsizetype build) { runCommand([this, build] { rebuildBuild(build); }); });
    connect(m_buildsMenus, &BuildsMenus::listChanged, this, &FormMain::buildsListChanged);
    connect(m_buildsMenus, &BuildsMenus::buildsClosed, this, &FormMain::takeBackFocus);
}

void FormMain::menuEmulators_Click()
{
    m_buildsMenus->showBuilds();
}

void FormMain::cmdReBuild_Click()
{
    runCommand([this] { RebuildGameList(); });
}

void FormMain::listGames_Click()
{
    runCommand([this] { SelectGame(); });
}

} // namespace kivrel
