#pragma once

#include "platform/services.h"

#include <memory>

class QDialog;
class QWidget;

namespace kivrel {

// Qt's message box, as the program shows it: modal, the text, the title, OK only, no icon.
class QtMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &title) override;
    bool ask(const QString &text, const QString &title) override;
    // Window-modal boxes opened without an event loop of their own.
    void showThen(const QString &text, const QString &title, const std::function<void()> &then) override;
    void askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered) override;
    // A box of its own: the text wrapped, the quote as written in a fixed-width font; as large as
    // both up to a part of the screen, scrolled past that.
    void showWithQuote(const QString &text, const QString &quote, const QString &title) override;
};

// The box showWithQuote shows, not yet shown.
std::unique_ptr<QDialog> quotingBox(const QString &text, const QString &quote, const QString &title, QWidget *parent);

// Qt's file dialogs, handing back DOS paths. It keeps the last choice when cancelled.
class QtFileDialog final : public FileDialog {
public:
    void setDialogTitle(const QString &title) override { m_title = title; }
    void showOpen() override;
    bool showSave(const QString &suggestedName) override;
    void setNameFilters(const QStringList &filters) override { m_filters = filters; }
    QString fileName() const override { return m_fileName; }
    QString fileTitle() const override { return m_fileTitle; }

private:
    QString m_title;
    QStringList m_filters;
    QString m_fileName;
    QString m_fileTitle;
};

} // namespace kivrel
