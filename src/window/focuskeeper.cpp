#include "window/focuskeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kivrel {

FocusKeeper::FocusKeeper(std::function<QWidget *()> front, QObject *parent) : QObject(parent), m_front(std::move(front))
{
    qApp->installEventFilter(this);
}

FocusKeeper::~FocusKeeper()
{
    qApp->removeEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // Only a dialog the player was in: one closed while another program has the keyboard leaves
    // the keyboard there.
    QWidget *active = QApplication::activeWindow();
    if (active && active != dialog)
        return false;
    QWidget *parent = dialog->parentWidget();
    // Once the dialog has gone: the system tells of the change of the active window on its way.
    QTimer::singleShot(0, this, [this, parentWindow = QPointer<QWidget>(parent ? parent->window() : nullptr)] {
        giveFocusBack(parentWindow);
    });
    return false;
}

void FocusKeeper::giveFocusBack(const QPointer<QWidget> &parentWindow)
{
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return; // a window of the program has the keyboard already
    QWidget *next = QApplication::activeModalWidget();
    if (!next && parentWindow && parentWindow->isVisible())
        next = parentWindow;
    if (!next)
        next = m_front();
    if (!next || !next->isVisible())
        return;
    next->raise();
    next->activateWindow();
}

} // namespace kivrel
