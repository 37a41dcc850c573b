#pragma once

#include "catalogue/gamemodel.h"
#include "platform/services.h"

#include <QImage>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QListView;
class QMenu;

namespace kivrel {

class AnnouncementLabel;
class Gamepads;
class ProgramStart;
class Session;
class MessageText;
enum class PadAction;

// What the full-screen view shows of the selected game beside the list: a title, caption and
// value lines (in the style of "Available:"), and a picture when there is one.
struct GameDetails {
    QString title;
    std::vector<std::pair<QString, QString>> lines; // caption, value
    QImage picture;
};
// Gives the details of the game at an index of the game list's model (invalid: none selected).
using DetailsSource = std::function<GameDetails(const QModelIndex &)>;

// What the session knows of the selected game, the game at current: its title, set name, whether
// it is there, the details the desktop window shows and its picture (none when current is invalid).
GameDetails sessionDetails(const Session &session, const QModelIndex &current);

// The caption of a "Show …" choice of the Games page.
QString shownChoiceCaption(GameModel::Shown shown);

// The games large and readable from a distance, for a player on a sofa or at a cabinet, driven
// by the keyboard or a gamepad alone. It is a view of the session, as the desktop window is: the
// same games, the same selected game and the same find text. Whoever opens it hides its own window
// meanwhile (opened, left).
class FullScreenView : public QWidget {
    Q_OBJECT

public:
    // Builds the view (hidden), a child window of parent, and its action "Full Screen" (F11).
    // Pads are not acted on while a program started by programs runs.
    FullScreenView(Session &session, ProgramStart *programs, QWidget *parent);
    ~FullScreenView() override;

    bool isOpen() const { return isVisible(); }
    // Opens the view full screen at the selected game, or leaves it for the desktop window.
    void open();
    void leave();
    // After a game: the view, when open, comes back in front, ready for the next press; else the
    // desktop window does.
    void bringToFront();

    // Shows a message in the view, closed with A or Enter; false when the view is not open.
    // Messages that come while one is shown wait their turn. The box is as large as its text up
    // to most of the screen; Up, Down, the pages, Home and End scroll a longer one. A quote (the
    // emulator's words) follows the text as written, in a fixed-width font.
    bool showMessage(const QString &text, const QString &quote = QString());
    // A message box that shows messages in the view while it is open, else in inner; questions
    // always go to inner.
    std::unique_ptr<MessageBox> messagesOver(MessageBox *inner);
    // The message shown: its text, and after a blank line its quote; empty when none is shown.
    QString shownMessage() const;

    void setDetailsSource(DetailsSource source);
    // Reads the details of the selected game again, while the view is open (the desktop window's
    // details call it whenever they change: the selection, a play counted, a check's result).
    void refreshDetails();

    // The gamepads drive the view while Kivrel is the active program and no game runs; Start
    // opens it from the desktop window.
    void attachGamepads(Gamepads *pads);
    void padAction(PadAction action);

    // A change the player should hear and see (the count after a find, a game's start and end,
    // why Enter did not start a game), on the view's status line.
    void announce(const QString &text);
    // Why the list is empty (empty: it is not): the list's description; the status line says it.
    void setEmptyText(const QString &text);

    QListView *list() const { return m_list; }
    QAction *fullScreenAction() const { return m_action; }

signals:
    // Y on a pad: the favourite mark of the game at the index should be toggled.
    void favouriteToggleWanted(const QModelIndex &index);
    // Enter or A on a game: the selected game should be run.
    void runWanted();
    // The view has opened, or was left.
    void opened();
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool handleKey(QKeyEvent *key);
    void typeIntoFind(const QString &text, bool replace);
    void followFind();
    void showFindText();
    void selectFirstWhenNone();
    // A random game of those listed (X on a pad, Ctrl+R).
    void pickRandom();
    // The "Show …" choice and the filters, at the top; Ctrl+P takes the players filter to its next
    // choice.
    void showChoice();
    void cyclePlayers();
    // The session's selection, made elsewhere, selected here too.
    void followSelection();
    void closeMessage();
    void placeMessage();
    // Up, Down, the pages, Home and End move through a message longer than its box.
    void scrollMessage(int key);
    void showPicture(); // the picture scaled to the view's size
    bool gameRunning() const;

    Session &m_session;
    ProgramStart *m_programs;
    DetailsSource m_details;
    QAction *m_action = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_show = nullptr;
    QLabel *m_find = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_keys = nullptr;              // the keys' legend
    AnnouncementLabel *m_status = nullptr; // what was announced last
    QString m_emptyText;
    QLabel *m_picture = nullptr;
    QImage m_image; // the picture as read, scaled again when the view's size changes
    QGridLayout *m_lines = nullptr;
    std::vector<std::pair<QLabel *, QLabel *>> m_lineLabels;
    QFrame *m_message = nullptr;
    QLabel *m_messageHint = nullptr;
    MessageText *m_messageText = nullptr;
    std::vector<std::pair<QString, QString>> m_waiting; // messages (text, quote) after the one shown
    class ViewMessageBox;
};

} // namespace kivrel
