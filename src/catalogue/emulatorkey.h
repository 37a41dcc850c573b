#pragma once

#include <QString>
#include <QtGlobal>

namespace kivrel {

// The emulator file what Kivrel learns belongs to: a new build of the emulator (another size or
// time) starts afresh.
struct EmulatorKey {
    QString path;         // the emulator file as Kivrel names it, the same text each time
    qint64 size = -1;     // -1 when the file cannot be found
    qint64 modified = -1; // its modification time, milliseconds since 1970 (UTC)

    // The key of a host file as it is now.
    static EmulatorKey of(const QString &hostPath);
    bool operator==(const EmulatorKey &) const = default;
};

} // namespace kivrel
