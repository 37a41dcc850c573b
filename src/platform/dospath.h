#pragma once

#include <QString>

#include <optional>

namespace kivrel::dos {

// The DOS view of the disk. Every path the program handles is a DOS path ("C:\EMU\MAME\MAME.EXE");
// drive C: is the root of the host's file system. Names are matched case-insensitively where the
// exact name does not exist, as DOS and DOSBox do: a host folder "roms" answers to "ROMS".

// The host path for a DOS path. Each existing level is resolved to its host name (exact name
// first, else the first case-insensitive match in name order); levels that do not exist keep their
// name as written. A relative path is taken from the current folder. A trailing backslash is kept
// as a trailing slash. Returns nothing for a drive other than C:.
std::optional<QString> toHost(const QString &dosPath);

// The DOS path for an absolute host path: "/home/me/x" gives "C:\home\me\x".
QString fromHost(const QString &hostPath);

// The part of a DOS path after its last backslash (or after "X:" when there is none).
QString fileTitle(const QString &dosPath);

// Puts a backslash at the end of a folder path that has none; leaves the empty path empty.
QString withTrailingBackslash(const QString &dosFolder);

// Text for messages: names the host path beside the DOS path when they differ in more than form.
QString describe(const QString &dosPath);

} // namespace kivrel::dos
