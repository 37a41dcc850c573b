#pragma once

#include "window/commands.h"

#include <QObject>

class QAction;
class QListView;
class QModelIndex;
class QWidget;

namespace kivrel {

class FullScreenView;
class GameDetailsPanel;
class Session;

// The player's own list on the Games page: favourites (the "Favourite" box, the list's context
// menu and Ctrl+D, Y on a pad in the full-screen view), the list's order and "File > Export My
// Games…". The records themselves (favourites, plays, pins, the order, the CSV) are the core's
// PlayerRecords, which the session owns; this view calls it and shows what it holds.
class PlayerList : public QObject {
    Q_OBJECT

public:
    // Puts "Favourite" into the game list's context menu and the window's keys, and takes the
    // details panel's favourite box and order.
    PlayerList(QWidget *window, QListView *games, GameDetailsPanel *details, FullScreenView *view, Session &session,
               const Platform &platform, Commands commands);

    // The context menu's entry, object name "menuFavourite".
    QAction *favouriteAction() const { return m_favourite; }

    // The selected game's mark as the "Favourite" box now says.
    void markFromBox();
    // The selected game's mark turned over, as the model holds it.
    void toggleFavourite();
    // The order the list "Order" shows, chosen.
    void takeOrder();
    // The records' order, whoever chose it (the session takes the one kept when it begins).
    void showOrder();
    // Asks where, and writes the player's games there as CSV.
    void exportMyGames();

signals:
    // The player's controls, used: the window runs the handlers they name.
    void showFavouritesClicked();
    void favouriteBoxClicked();
    void favouriteTriggered();
    void orderChosen();

private:
    void favouriteToggleWanted(const QModelIndex &index);

    GameDetailsPanel *m_details;
    Session &m_session;
    const Platform &m_platform;
    Commands m_commands;
    QAction *m_favourite = nullptr;
};

} // namespace kivrel
