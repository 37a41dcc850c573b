#pragma once

#include "platform/fileslot.h"

#include <QString>

namespace kivrel {

// The emulator's location: its full DOS path, its folder and its file name, as the location file
// beside the program keeps them.
struct Location {
    QString path; // "C:\EMU\MAME\MAME.EXE"
    QString dir;  // "C:\EMU\MAME\"
    QString exec; // "MAME.EXE"

    // The folder used to join paths: always ending with a backslash when it is not empty (a
    // hand-edited location file may hold one without), spaces at its end left out.
    QString folder() const;

    bool operator==(const Location &) const = default;
};

// The location file's path: the program's directory followed by "\QXCONFIG.CFG".
QString locationFilePath(const QString &programDir);

// True when the location file exists; only its existence decides whether this is a first run.
bool locationFileExists(const QString &programDir);

// What stands at the location file's place when it is something other than an ordinary file: "a
// folder", "a pipe (FIFO)", "a device", "a socket" (a link is followed); a null text when nothing
// or an ordinary file is there (a link to nothing counts as nothing).
QString locationFileKind(const QString &programDir);

// The start-up's message when something other than an ordinary file stands at the location
// file's place (see locationFileKind): what it is, that Kivrel neither read it nor wrote over it,
// and what to do. A null text when nothing or an ordinary file is there.
QString locationFileNotAFile(const QString &programDir);

// Reads the location file over a location: each line that sets a key replaces that value, the last
// one winning; the others stay. Throws Failure when the file cannot be read.
Location readLocationFile(FileSlot &slot, const QString &programDir, Location location);

// The location of a file chosen in the dialog: its full path and its name; the folder is the path
// up to and including its last backslash.
Location chosenLocation(const QString &path, const QString &exec);

// Writes the location file, whole or not at all. Throws Failure, writing nothing, when something
// other than an ordinary file stands at its place: Kivrel never replaces a folder, a pipe or a
// device the user put there.
void writeLocationFile(FileSlot &slot, const QString &programDir, const Location &location);

// What to tell the user about an executable name DOS cannot start; empty when it can.
QString execNameWarning(const QString &exec);

} // namespace kivrel
