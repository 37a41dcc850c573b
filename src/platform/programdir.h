#pragma once

#include "platform/services.h"

namespace kivrel {

// The folder of the executable, or, when that folder cannot be written (an installed copy), the
// per-user configuration folder (~/.config/Kivrel), created when needed.
class ExecutableProgramDir final : public ProgramDir {
public:
    ExecutableProgramDir();
    QString dosPath() const override { return m_dosPath; }
    QString hostPath() const { return m_hostPath; }

    // The choice itself, for tests: executableDir when it can be written, else configDir.
    static QString choose(const QString &executableDir, const QString &configDir);

private:
    QString m_hostPath;
    QString m_dosPath;
};

} // namespace kivrel
