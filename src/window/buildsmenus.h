#pragma once

#include "window/commands.h"

#include <QObject>

class QAction;
class QListView;
class QMainWindow;
class QMenu;

namespace kivrel {

class FormBuilds;
class Session;

// Several builds of the emulator in one collection, as the menus offer them: File > "Add
// Emulator…" and "Emulators…" (the builds' own window, FormBuilds), and "Run with ▸" in the Game
// menu and the game list's context menu, offered once there are several builds. The session keeps
// the builds and chooses the one a game runs with; this view offers them and asks before one is
// taken off the list.
class BuildsMenus : public QObject {
    Q_OBJECT

public:
    // Puts its entries into the File menu before separator, "Run with" into the Game menu and the
    // game list's context menu.
    BuildsMenus(QMainWindow *window, QMenu *fileMenu, QAction *separator, QListView *games, Session &session,
                const Platform &platform, Commands commands);

    // Opens the builds' window (made on first use).
    void showBuilds();

signals:
    // The player's choices, which the window's procedures carry out.
    void addEmulatorClicked();
    void emulatorsClicked();
    // "Run with" pinned the selected game to a build: it runs now.
    void runWanted();
    void rebuildWanted(qsizetype build);
    // Another default, or a build fewer.
    void listChanged();
    // The builds' window has closed.
    void buildsClosed();

private:
    void showRunWith();
    // Asks before a build is taken off the list, saying what stays.
    void askToRemoveBuild(qsizetype build);

    QMainWindow *m_window;
    Session &m_session;
    const Platform &m_platform;
    Commands m_commands;
    QAction *menuAddEmulator = nullptr;
    QAction *menuEmulators = nullptr;
    QMenu *menuRunWith = nullptr;
    FormBuilds *m_builds = nullptr;
};

} // namespace kivrel
