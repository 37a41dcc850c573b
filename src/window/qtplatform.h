#pragma once

#include "platform/services.h"

class QWidget;

namespace kivrel {

// Qt's message box, as the program shows it: modal, the text, the title, OK only, no icon.
class QtMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &title) override;
    bool ask(const QString &text, const QString &title) override;
};

// Qt's file dialogs, handing back DOS paths. It keeps the last choice when cancelled.
class QtFileDialog final : public FileDialog {
public:
    void setDialogTitle(const QString &title) override { m_title = title; }
    void showOpen() override;
    bool showSave(const QString &suggestedName) override;
    QString fileName() const override { return m_fileName; }
    QString fileTitle() const override { return m_fileTitle; }

private:
    QString m_title;
    QString m_fileName;
    QString m_fileTitle;
};

} // namespace kivrel
