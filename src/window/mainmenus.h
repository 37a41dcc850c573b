#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

namespace kivrel {

// The main window's menu bar: File (Load, Save, Export My Games…, the line, Exit), Run Game,
// About, View and Game (Random Game), and F10, which opens the first menu as desktops have it.
// The other views put their own entries in (File's before the line, "Run with" into Game); the
// window runs the handlers the entries name.
class MainMenus : public QObject {
    Q_OBJECT

public:
    // Builds File, Run Game and About into the window's menu bar.
    explicit MainMenus(QMainWindow *window);

    // The View menu, after the entries above, with the full-screen view's entry.
    void addViewMenu(QAction *fullScreen);
    // The Game menu, after the View menu: what the player does with the games.
    void addGameMenu();

    QMenu *fileMenu() const { return menuFile; }
    // The File menu's line before Exit, object name "menuBar".
    QAction *fileSeparator() const { return menuBar_; }
    QAction *runAction() const { return menuRun; }

signals:
    void loadClicked();
    void saveClicked();
    void exportClicked();
    void exitClicked();
    void runClicked();
    void aboutClicked();
    void randomClicked();

private:
    QMainWindow *m_window;
    QMenu *menuFile = nullptr;
    QAction *menuLoad = nullptr; // File > Load, object name "menuRevert"
    QAction *menuSave = nullptr;
    QAction *menuExport = nullptr; // "Export My Games…"
    QAction *menuBar_ = nullptr;
    QAction *menuExit = nullptr;
    QAction *menuRun = nullptr;
    QAction *menuAbout = nullptr;
    QAction *menuRandom = nullptr; // Game > Random Game
};

} // namespace kivrel
