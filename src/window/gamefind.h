#pragma once

#include "catalogue/gamemodel.h"

#include <QElapsedTimer>
#include <QListView>
#include <QObject>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;

namespace kivrel {

class Session;

// A list of the games, every row of one height. What a row shows may change (a mark, a check's
// result) without laying out the list again: a plain list view lays out all of its rows, 45,000 of
// them, after any change of any row, though rows of one height cannot move.
class UniformListView : public QListView {
    Q_OBJECT

public:
    explicit UniformListView(QWidget *parent = nullptr);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    // Only a list the player can see tells assistive technology that its current game moved: the
    // desktop's list and the full-screen view's follow one selection, and a screen reader follows
    // the last list that told it.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

// The game list of the Games page. Its type-ahead passes over the quote mark that begins the
// emulator's titles, and Enter asks for the selected game to be run.
class GameListView : public UniformListView {
    Q_OBJECT

public:
    explicit GameListView(QWidget *parent = nullptr);

    // Letters typed one soon after another (within the application's keyboard input interval)
    // make one text; the view moves to the first title from the current one on that begins with
    // it. A new text, or one letter pressed again and again, starts after the current title, so
    // that a letter steps through the titles that begin with it.
    void keyboardSearch(const QString &search) override;

    // Why the list is empty, drawn in it while it is (empty: nothing to say); a screen reader
    // reads it as the list's description.
    void setEmptyText(const QString &text);

signals:
    void runRequested();
    // A mouse click on the entry that was already the current one: a new selection all the same.
    void reselected(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_emptyText;
    QString m_typed;
    QElapsedTimer m_lastKey;
};

// The find field under the game list and the count of the titles shown. The field's text is the
// session's find text, which narrows what the game model shows to the games whose title or set
// name holds it; a text found elsewhere (the full-screen view) shows here too.
class GameFind : public QObject {
    Q_OBJECT

public:
    // Places the field and the count on the page, under and beside the list.
    GameFind(QWidget *page, QListView *list, Session &session);

    QLineEdit *field() const { return m_field; }
    QLabel *shownCount() const { return m_shown; }

signals:
    // Enter in the field or in the list.
    void runRequested();
    // Ctrl+F while the page is not shown: the page should be shown.
    void pageWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    void showCount();

    QListView *m_list;
    Session &m_session;
    QLineEdit *m_field;
    QLabel *m_shown;
};

// "12 of 45,000 shown" while a find text narrows the list; empty while none does.
QString shownCountText(const GameModel &games);

} // namespace kivrel
