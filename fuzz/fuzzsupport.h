#pragma once

#include "platform/fileslot.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kivrel::fuzz {

// A program folder and an emulator folder in a temporary folder, and the file slot, kept for the
// whole run. Nothing is ever started and no dialog is shown.
class World {
public:
    static World &get();
    FileSlot &slot() { return m_slot; }
    QString programHost(const QString &name) const { return m_program.path() + u'/' + name; }
    QString programDos() const;
    QString emuHost(const QString &name) const { return m_emu.path() + u'/' + name; }
    QString emuDos() const;
    void write(const QString &hostPath, const uint8_t *data, size_t size) const;
    QByteArray read(const QString &hostPath) const;

private:
    World() = default;
    QTemporaryDir m_program;
    QTemporaryDir m_emu;
    FileSlot m_slot;
};

// Stops the run with a message when an invariant does not hold.
void require(bool condition, const char *what);

} // namespace kivrel::fuzz
