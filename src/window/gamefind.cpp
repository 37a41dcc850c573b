#include "window/gamefind.h"

#include "catalogue/session.h"
#include "window/formmain.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

UniformListView::UniformListView(QWidget *parent) : QListView(parent)
{
    setUniformItemSizes(true);
}

void UniformListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The list's own handling only schedules a layout of every row. One row is repainted as the
    // item views do; for more, the item views would measure each row of the range to find what
    // to repaint (45,000 measures three times over when the game information comes): what shows
    // is repainted whole instead.
    if (topLeft == bottomRight) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    viewport()->update();
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void UniformListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (isVisible())
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}

GameListView::GameListView(QWidget *parent) : UniformListView(parent) {}

void GameListView::keyboardSearch(const QString &search)
{
    const auto *titles = qobject_cast<const GameModel *>(model());
    if (!titles || search.isEmpty()) {
        QListView::keyboardSearch(search);
        return;
    }
    const bool goesOn = m_lastKey.isValid() && m_lastKey.elapsed() < QApplication::keyboardInputInterval();
    m_lastKey.start();
    m_typed = goesOn ? m_typed + search : search;

    QStringView typed = m_typed;
    const bool sameLetterAgain = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    if (sameLetterAgain)
        typed = typed.first(1);
    const QModelIndex current = currentIndex();
    int from = current.isValid() ? current.row() : 0;
    if (current.isValid() && (!goesOn || sameLetterAgain))
        ++from;
    const int row = titles->findTyped(typed, from);
    if (row >= 0)
        setCurrentIndex(titles->index(row));
}

void GameListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex before = currentIndex();
    QListView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at == before && currentIndex() == before)
        emit reselected(at);
}

void GameListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit runRequested();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 opens the context menu as the Menu key does, at the current game.
        event->accept();
        const QRect item = visualRect(currentIndex());
        const QPoint at = item.isValid() ? item.center() : viewport()->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport(), &menu);
        return;
    }
    QListView::keyPressEvent(event);
}

void GameListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a game runs it, as Enter does.
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit runRequested();
}

void GameListView::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    setAccessibleDescription(text);
    viewport()->update();
}

void GameListView::paintEvent(QPaintEvent *event)
{
    UniformListView::paintEvent(event);
    if (m_emptyText.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_emptyText);
}

GameFind::GameFind(QWidget *page, QListView *list, Session &session) : QObject(page), m_list(list), m_session(session)
{
    setObjectName(u"gameFind"_s);
    m_field = new QLineEdit(page);
    m_field->setObjectName(u"txtFind"_s);
    m_field->setPlaceholderText(tr("Find game"));
    m_field->setAccessibleName(tr("Find game"));
    m_field->setClearButtonEnabled(true);
    placeTw(m_field, 120, 4290, 2895, 330);
    m_field->installEventFilter(this);

    m_shown = new QLabel(page);
    m_shown->setObjectName(u"lblShown"_s);
    m_shown->setTextFormat(Qt::PlainText);
    placeTw(m_shown, 3120, 4320, 2295, 255);
    m_shown->hide();

    connect(m_field, &QLineEdit::textChanged, this, &GameFind::textChanged);
    connect(&m_session.games(), &QAbstractItemModel::modelReset, this, &GameFind::showCount);
    connect(&m_session, &Session::findTextChanged, this, [this](const QString &text) {
        if (m_field->text() != text)
            m_field->setText(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &GameFind::runRequested);
    if (auto *games = qobject_cast<GameListView *>(list))
        connect(games, &GameListView::runRequested, this, &GameFind::runRequested);

    auto *find = new QShortcut(QKeySequence::Find, page->window());
    connect(find, &QShortcut::activated, this, [this] {
        if (!m_field->isVisible())
            emit pageWanted();
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });
}

void GameFind::textChanged()
{
    // A change that finds the same (a quote mark, another case) leaves the list and its
    // selection as they are.
    m_session.setFindText(m_field->text());
}

QString shownCountText(const GameModel &games)
{
    if (!games.isFinding())
        return {};
    const QLocale locale;
    return QCoreApplication::translate("kivrel::GameFind", "%1 of %2 shown")
        .arg(locale.toString(games.shownCount()), locale.toString(games.listedCount()));
}

void GameFind::showCount()
{
    const QString text = shownCountText(m_session.games());
    m_shown->setText(text);
    m_shown->setVisible(!text.isEmpty());
}

bool GameFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        m_field->clear();
        return true;
    }
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        m_list->setFocus(Qt::OtherFocusReason);
        // Into the list at its current title, or its first when none is current, selected as a
        // click selects it.
        QModelIndex current = m_list->currentIndex();
        if (!current.isValid() && m_list->model() && m_list->model()->rowCount() > 0)
            current = m_list->model()->index(0, 0);
        if (current.isValid())
            m_list->setCurrentIndex(current);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kivrel
