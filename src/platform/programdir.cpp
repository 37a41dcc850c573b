#include "platform/programdir.h"

#include "platform/dospath.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

QString ExecutableProgramDir::choose(const QString &executableDir, const QString &configDir)
{
    if (canWriteIn(executableDir))
        return executableDir;
    QDir().mkpath(configDir);
    return configDir;
}

ExecutableProgramDir::ExecutableProgramDir()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kivrel"_s;
    m_hostPath = choose(QCoreApplication::applicationDirPath(), config);
    QString dosPath = dos::fromHost(m_hostPath);
    while (dosPath.endsWith(u'\\'))
        dosPath.chop(1);
    m_dosPath = dosPath;
}

} // namespace kivrel
