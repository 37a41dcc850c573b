/*
 * Fills the window's menu bar and turns each click on its own entries into a signal, so that the
 * work itself is done by whoever connects to those signals. The constructor appends File, Run Game
 * and About; addViewMenu and addGameMenu append to the same bar, so the order of the calls is the
 * order on screen.
 */
#include "window/mainmenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Returns the object it was given, with its type kept, so that an entry is created, named and
// stored in one expression.
template <typename T>
T *named(T *object, const QString &name)
{
    object->setObjectName(name);
    return object;
}

} // namespace

MainMenus::MainMenus(QMainWindow *window) : QObject(window), m_window(window)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(u"formMainMenuBar"_s);
    menuFile = named(bar->addMenu(tr("File")), u"menuFile"_s);
    menuLoad = named(menuFile->addAction(tr("Load")), u"menuRevert"_s);
    menuSave = named(menuFile->addAction(tr("Save")), u"menuSave"_s);
    menuExport = named(menuFile->addAction(tr("Export My Games…")), u"menuExport"_s);
    menuBar_ = named(menuFile->addSeparator(), u"menuBar"_s);
    menuExit = named(menuFile->addAction(tr("Exit")), u"menuExit"_s);
    // An action put straight on the bar has no drop-down: a click on it triggers it at once. It
    // starts disabled and is reached for enabling through runAction().
    menuRun = named(bar->addAction(tr("Run Game")), u"menuRun"_s);
    menuRun->setEnabled(false);
    menuAbout = named(bar->addAction(tr("About")), u"menuAbout"_s);

    connect(menuLoad, &QAction::triggered, this, &MainMenus::loadClicked);
    connect(menuSave, &QAction::triggered, this, &MainMenus::saveClicked);
    connect(menuExport, &QAction::triggered, this, &MainMenus::exportClicked);
    connect(menuExit, &QAction::triggered, this, &MainMenus::exitClicked);
    connect(menuRun, &QAction::triggered, this, &MainMenus::runClicked);
    connect(menuAbout, &QAction::triggered, this, &MainMenus::aboutClicked);

    // F10 opens the menu bar's first menu, as desktops have it.
    auto *toMenuBar = new QShortcut(QKeySequence(Qt::Key_F10), window);
    toMenuBar->setObjectName(u"menuBarKey"_s);
    // The window owns the shortcut, but this object is the connection's context: the connection
    // ends with it, and the lambda never uses a dead menuFile.
    connect(toMenuBar, &QShortcut::activated, this, [this] {
        m_window->menuBar()->setFocus(Qt::ShortcutFocusReason);
        m_window->menuBar()->setActiveAction(menuFile->menuAction());
    });
}

void MainMenus::addViewMenu(QAction *fullScreen)
{
    QMenu *view = named(m_window->menuBar()->addMenu(tr("View")), u"menuView"_s);
    view->addAction(fullScreen);
}

void MainMenus::addGameMenu()
{
    QMenu *game = named(m_window->menuBar()->addMenu(tr("Game")), u"menuGame"_s);
    // Null until this call.
    menuRandom = named(game->addAction(tr("Random Game")), u"menuRandom"_s);
    menuRandom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(menuRandom, &QAction::triggered, this, &MainMenus::randomClicked);
}

} // namespace kivrel
