#pragma once

#include "platform/services.h"
#include "window/formMain.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kivrel::fuzz {

// One headless main window on quiet platform services, kept for the whole run: a program folder
// and an emulator folder in a temporary folder. Nothing is ever started and no dialog is shown.
class World {
public:
    static World &get();
    FormMain &window() { return *m_window; }
    QString programHost(const QString &name) const { return m_program.path() + u'/' + name; }
    QString emuHost(const QString &name) const { return m_emu.path() + u'/' + name; }
    QString emuDos() const;
    void write(const QString &hostPath, const uint8_t *data, size_t size) const;
    QByteArray read(const QString &hostPath) const;
    int messages = 0;

private:
    World();
    QTemporaryDir m_program;
    QTemporaryDir m_emu;
    std::unique_ptr<MessageBox> m_messageBox;
    std::unique_ptr<FileDialog> m_fileDialog;
    std::unique_ptr<ProgramStart> m_programStart;
    std::unique_ptr<ProgramDir> m_programDir;
    std::unique_ptr<FormMain> m_window;
};

// Stops the run with a message when an invariant does not hold.
void require(bool condition, const char *what);

} // namespace kivrel::fuzz
