#include "platform/dosboxlookup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// How long a --version may take: DOSBox answers in milliseconds, a Flatpak in about a second.
constexpr int kVersionWaitMs = 5000;
// The most of its answer that is read: the first line is what tells.
constexpr qsizetype kMostVersionBytes = qsizetype(64) * 1024;

} // namespace

DosBoxIdentity InstalledDosBoxes::identify(const QString &command) const
{
    DosBoxIdentity unknown;
    unknown.command = command;
    unknown.kind = DosBoxKind::Unknown;
    unknown.found = false;
    QStringList parts = splitDosBoxCommand(command);
    if (parts.isEmpty() || parts.first().isEmpty())
        return unknown;
    if (!parts.first().contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(
            parts.first(), m_environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts));
        if (found.isEmpty())
            return unknown;
        parts[0] = found;
    }
    QProcess process;
    process.setProgram(parts.first());
    process.setArguments(parts.mid(1) << u"--version"_s);
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(kVersionWaitMs))
        return unknown;
    if (!process.waitForFinished(kVersionWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
        unknown.found = true;
        return unknown;
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return recogniseDosBox(command, process.readAll().left(kMostVersionBytes), status);
}

std::vector<DosBoxIdentity> InstalledDosBoxes::installed() const
{
    std::vector<DosBoxIdentity> found;
    const QStringList path = m_environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts);
    for (const QString &name : {u"dosbox"_s, u"dosbox-staging"_s, u"dosbox-x"_s}) {
        if (!QStandardPaths::findExecutable(name, path).isEmpty()) {
            DosBoxIdentity identity = identify(name);
            if (identity.found)
                found.push_back(std::move(identity));
        }
    }
    // Flatpak's applications, installed for the system or for the user.
    if (!QStandardPaths::findExecutable(u"flatpak"_s, path).isEmpty()) {
        const QString home = m_environment.value(u"HOME"_s);
        for (const QString &app : {u"io.github.dosbox-staging"_s, u"com.dosbox_x.DOSBox-X"_s}) {
            if (QFileInfo(u"/var/lib/flatpak/app/"_s + app).isDir() ||
                (!home.isEmpty() && QFileInfo(home + u"/.local/share/flatpak/app/"_s + app).isDir())) {
                DosBoxIdentity identity = identify(u"flatpak run "_s + app);
                if (identity.found)
                    found.push_back(std::move(identity));
            }
        }
    }
    return found;
}

} // namespace kivrel
