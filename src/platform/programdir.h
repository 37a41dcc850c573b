#pragma once

#include "platform/services.h"

namespace kivrel {

// The folder of the executable, or, when that folder cannot be written (an installed copy), the
// per-user configuration folder (~/.config/Kivrel), created when needed.
class ExecutableProgramDir final : public ProgramDir {
public:
    ExecutableProgramDir();
    // The same for the executable's folder given: what the start uses before the application
    // object exists (see runningExecutableDir).
    explicit ExecutableProgramDir(const QString &executableDir);
    // The folder of the running executable, read without the application object; empty when the
    // system does not say.
    static QString runningExecutableDir();
    QString dosPath() const override { return m_dosPath; }
    QString hostPath() const { return m_hostPath; }
    // Why Kivrel cannot keep its files in either folder, for the window to show at start-up; a
    // null text when it can. The folder is then the configuration folder all the same, and every
    // write into it fails with a message of its own.
    QString problem() const { return m_problem; }

    // The choice itself, for tests: executableDir when it can be written, else configDir, with a
    // problem when that could not be made or written either.
    struct Choice {
        QString hostPath;
        QString problem;
    };
    static Choice choose(const QString &executableDir, const QString &configDir);

private:
    QString m_hostPath;
    QString m_dosPath;
    QString m_problem;
};

} // namespace kivrel
