#pragma once

#include "platform/services.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kivrel {

// Qt's message box, as the program shows it: the text, the title, OK only, no icon. Each box is
// modal to the window that was active when it was asked for, and opened without an event loop of
// its own; a message asked for while another is open waits for it to close, so they come one after
// another in the order they were said.
class QtMessageBox final : public MessageBox {
public:
    QtMessageBox() = default;
    ~QtMessageBox() override;
    QtMessageBox(const QtMessageBox &) = delete;
    QtMessageBox &operator=(const QtMessageBox &) = delete;

    void show(const QString &text, const QString &title) override;
    void showThen(const QString &text, const QString &title, const std::function<void()> &then) override;
    void askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered) override;
    // A box of its own: the text wrapped, the quote as written in a fixed-width font; as large as
    // both up to a part of the screen, scrolled past that.
    void showWithQuote(const QString &text, const QString &quote, const QString &title) override;

private:
    struct Waiting {
        std::function<QDialog *(QWidget *parent)> make; // the box, not yet shown
        std::function<void(int result)> closed;         // may be empty
        QPointer<QWidget> owner;                        // the window it is modal to; gone: none
    };
    void add(Waiting waiting);
    void openNext();

    std::deque<Waiting> m_waiting;
    QPointer<QDialog> m_open;
    QObject m_context; // the queued calls of the boxes end with it
};

// The box showWithQuote shows, not yet shown.
std::unique_ptr<QDialog> quotingBox(const QString &text, const QString &quote, const QString &title, QWidget *parent);

// Qt's file dialogs, handing back DOS paths, each modal to the active window and opened without an
// event loop of its own. It keeps the last choice when cancelled.
class QtFileDialog final : public FileDialog {
public:
    QtFileDialog() = default;
    ~QtFileDialog() override;
    QtFileDialog(const QtFileDialog &) = delete;
    QtFileDialog &operator=(const QtFileDialog &) = delete;

    void setDialogTitle(const QString &title) override { m_title = title; }
    void open(std::function<void()> closed) override;
    void save(const QString &suggestedName, std::function<void(bool chosen)> chosen) override;
    bool chosen() const override { return m_chosen; }
    void setNameFilters(const QStringList &filters) override { m_filters = filters; }
    QString fileName() const override { return m_fileName; }
    QString fileTitle() const override { return m_fileTitle; }

private:
    void take(const QString &chosen);

    bool m_chosen = false;
    QPointer<QDialog> m_open;
    QString m_title;
    QStringList m_filters;
    QString m_fileName;
    QString m_fileTitle;
};

} // namespace kivrel
