/*
 * Takes a file's path, size and time as its key; size and time stay -1 without a regular file.
 */
#include "catalogue/emulatorkey.h"

#include <QDateTime>
#include <QFileInfo>

namespace kivrel {

EmulatorKey EmulatorKey::of(const QString &hostPath)
{
    EmulatorKey key;
    key.path = hostPath;
    const QFileInfo info(hostPath);
    if (info.isFile()) {
        key.size = info.size();
        key.modified = info.lastModified().toMSecsSinceEpoch();
    }
    return key;
}

} // namespace kivrel
