#include "platform/programdir.h"

#include "platform/dospath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

bool canWriteIn(const QString &dir)
{
    // Asking for the permission bits is not enough (a read-only mount, root); try it.
    QTemporaryFile probe(dir + u"/.kivrel-write-test-XXXXXX"_s);
    return probe.open();
}

} // namespace

ExecutableProgramDir::Choice ExecutableProgramDir::choose(const QString &executableDir, const QString &configDir)
{
    if (canWriteIn(executableDir))
        return {executableDir, {}};
    if (QDir().mkpath(configDir) && canWriteIn(configDir))
        return {configDir, {}};
    return {configDir,
            QCoreApplication::translate(
                "ProgramDir",
                "Kivrel can keep its files neither beside the program, in %1, which cannot be written, nor in %2, "
                "which could not be made or written. The options and the emulator's place will not be kept until one "
                "of them can be written.")
                .arg(dos::fromHost(executableDir), dos::fromHost(configDir))};
}

ExecutableProgramDir::ExecutableProgramDir() : ExecutableProgramDir(QCoreApplication::applicationDirPath()) {}

QString ExecutableProgramDir::runningExecutableDir()
{
    // The link the kernel keeps to the running program, as Qt itself reads it on Linux.
    const QString executable = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    return executable.isEmpty() ? QString() : QFileInfo(executable).path();
}

ExecutableProgramDir::ExecutableProgramDir(const QString &executableDir)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kivrel"_s;
    Choice choice = choose(executableDir, config);
    m_hostPath = std::move(choice.hostPath);
    m_problem = std::move(choice.problem);
    QString dosPath = dos::fromHost(m_hostPath);
    while (dosPath.endsWith(u'\\'))
        dosPath.chop(1);
    m_dosPath = dosPath;
}

} // namespace kivrel
