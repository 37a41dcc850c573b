#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kivrel {

// Keeps the keyboard with Kivrel after every dialog: when a dialog of the program closes (one of
// its own, a message box, Qt's file dialog) and leaves no window of the program active, the
// window the player goes on with is made active, its focus where it was. That window is a dialog
// still waiting for an answer, else the closed dialog's own window while it shows, else the one
// in front (the main window, or the full-screen view while it is open). The system's window
// manager may give the focus back itself, later or not at all; this does not wait for it.
class FocusKeeper final : public QObject {
    Q_OBJECT

public:
    // front: the window in front of the program's, the one to come back to.
    FocusKeeper(std::function<QWidget *()> front, QObject *parent);
    ~FocusKeeper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void giveFocusBack(const QPointer<QWidget> &parentWindow);

    std::function<QWidget *()> m_front;
};

} // namespace kivrel
