#pragma once

#include "catalogue/gamefilter.h"

#include <QElapsedTimer>
#include <QListView>
#include <QObject>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;

namespace kivrel {

// The game list of the Games page. Its type-ahead passes over the quote mark that begins the
// emulator's titles, and Enter asks for the selected game to be run.
class GameListView : public QListView {
    Q_OBJECT

public:
    explicit GameListView(QWidget *parent = nullptr);

    // Letters typed one soon after another (within the application's keyboard input interval)
    // make one text; the view moves to the first title from the current one on that begins with
    // it. A new text, or one letter pressed again and again, starts after the current title, so
    // that a letter steps through the titles that begin with it.
    void keyboardSearch(const QString &search) override;

signals:
    void runRequested();
    // A mouse click on the entry that was already the current one: a new selection all the same.
    void reselected(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_typed;
    QElapsedTimer m_lastKey;
};

// The find field under the game list and the count of the titles shown. It keeps the whole
// listing and shows in the list the titles whose title or set name holds the field's text; the
// list's own text of each title is unchanged, so selecting one finds it in the catalogue as ever.
class GameFind : public QObject {
    Q_OBJECT

public:
    // Places the field and the count on the page, under and beside the list.
    GameFind(QWidget *page, QListView *list);

    // Takes a new listing (in the list's order) and shows what of it the field's text finds.
    void setListing(GameListing listing);
    const GameListing &listing() const { return m_listing; }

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
    void show();

    QListView *m_list;
    QLineEdit *m_field;
    QLabel *m_shown;
    GameListing m_listing;
    std::string m_shownFor; // the folded text the list shows the listing for
};

} // namespace kivrel
