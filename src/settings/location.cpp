#include "settings/location.h"

#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "settings/locationtext.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString Location::folder() const
{
    // Spaces at the end of a hand-edited line are no part of the folder: DOS drops them, and a
    // level of spaces alone would leave the scripts an empty "CD".
    QString folder = dir;
    while (folder.endsWith(u' '))
        folder.chop(1);
    return dos::withTrailingBackslash(folder);
}

QString locationFilePath(const QString &programDir)
{
    return programDir + u"\\QXCONFIG.CFG"_s;
}

bool locationFileExists(const QString &programDir)
{
    return !findFirstFile(locationFilePath(programDir)).isEmpty();
}

QString locationFileKind(const QString &programDir)
{
    const std::optional<QString> host = dos::toHost(locationFilePath(programDir));
    if (!host)
        return {};
    struct stat info {};
    if (::stat(QFile::encodeName(*host).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QCoreApplication::translate("Location", "a folder");
    if (S_ISFIFO(info.st_mode))
        return QCoreApplication::translate("Location", "a pipe (FIFO)");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QCoreApplication::translate("Location", "a device");
    if (S_ISSOCK(info.st_mode))
        return QCoreApplication::translate("Location", "a socket");
    return QCoreApplication::translate("Location", "no ordinary file");
}

QString locationFileNotAFile(const QString &programDir)
{
    const QString kind = locationFileKind(programDir);
    if (kind.isNull())
        return {};
    return QCoreApplication::translate(
               "Location",
               "Kivrel keeps where the emulator is in %1, but that is %2, not a file: Kivrel did not read it and "
               "has not written over it. Remove it or rename it, then choose the emulator with \"Set Mame Path\" on "
               "the System page.")
        .arg(dos::describe(locationFilePath(programDir)), kind);
}

namespace {
constexpr qsizetype kMostPathCharacters = 4096;
} // namespace

Location readLocationFile(FileSlot &slot, const QString &programDir, Location location)
{
    const FileSlotGuard guard(slot);
    slot.openRead(locationFilePath(programDir));
    while (!slot.atEnd()) {
        const std::optional<LocationLine> line = parseLocationLine(slot.readLine());
        if (!line)
            continue;
        // No path a system can use is this long: such a line is damage, not a location.
        if (line->value.size() > kMostPathCharacters) {
            throw Failure(QCoreApplication::translate(
                              "Location",
                              "The location file %1 holds a line of %2 characters, too long to be a path. Choose the "
                              "emulator again with \"Set Mame Path\" on the System page.")
                              .arg(locationFilePath(programDir), QString::number(line->value.size())));
        }
        switch (line->key) {
        case LocationKey::MamePath: location.path = line->value; break;
        case LocationKey::MameDir: location.dir = line->value; break;
        case LocationKey::MameExec: location.exec = line->value; break;
        }
    }
    slot.close();
    return location;
}

Location chosenLocation(const QString &path, const QString &exec)
{
    return {path, folderPart(path), exec};
}

void writeLocationFile(FileSlot &slot, const QString &programDir, const Location &location)
{
    if (const QString kind = locationFileKind(programDir); !kind.isNull()) {
        throw Failure(
            QCoreApplication::translate(
                "Location",
                "Kivrel did not write where the emulator is: %1 is %2, not a file, and Kivrel does not write "
                "over it. Remove it or rename it, then choose the emulator again with \"Set Mame Path\" on the "
                "System page.")
                .arg(dos::describe(locationFilePath(programDir)), kind));
    }
    slot.writeFile(locationFilePath(programDir), locationFileLines(location.path, location.exec, location.dir));
}

QString execNameWarning(const QString &exec)
{
    if (isDosShortName(exec))
        return {};
    return QCoreApplication::translate(
               "Location", "Kivrel will use %1, but DOS can only start a program whose name has at most 8 characters, "
                           "a dot and at most 3 more (such as MAME.EXE), without spaces. The game list and the games "
                           "will not start until the emulator has such a name.")
        .arg(exec);
}

} // namespace kivrel
