#include "settings/location.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"
#include "settings/locationtext.h"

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

Location readLocationFile(FileSlot &slot, const QString &programDir, Location location)
{
    const FileSlotGuard guard(slot);
    slot.openRead(locationFilePath(programDir));
    while (!slot.atEnd()) {
        const std::optional<LocationLine> line = parseLocationLine(slot.readLine());
        if (!line)
            continue;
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
    slot.writeFile(locationFilePath(programDir), locationFileLines(location.path, location.exec, location.dir));
}

QString execNameWarning(const QString &exec)
{
    if (isDosShortName(exec))
        return {};
    return u"Kivrel will use %1, but DOS can only start a program whose name has at most 8 characters, "
           "a dot and at most 3 more (such as MAME.EXE), without spaces. The game list and the games "
           "will not start until the emulator has such a name."_s.arg(exec);
}

} // namespace kivrel
