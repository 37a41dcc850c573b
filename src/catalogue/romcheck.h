#pragma once

#include "catalogue/gameinfo.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kivrel {

// The ROM check: for each set of the game information, its files are looked for the way the
// emulator looks for them, in "ROMS\<set>\" and "ROMS\<set>.zip", then in the same places of the
// sets along romOf (the parent, then its BIOS), by name first (letter case and folders inside the
// archive do not matter), then by CRC. CRCs and sizes of archived files come from the archive's
// directory (nothing is unpacked); files in set folders are read to compute their CRC. No DOSBox.

enum class RomStatus {
    Good,    // every needed file found with its CRC and size
    Bad,     // some file missing, with a wrong CRC or size, or an archive that cannot be read
    Missing, // none of the set's own files present
};

struct RomProblem {
    enum Kind { NotFound, WrongCrc, WrongSize };
    Kind kind = NotFound;
    QByteArray file; // as the information names it
    quint32 expectedCrc = 0;
    quint32 foundCrc = 0;
    qint64 expectedSize = -1;
    qint64 foundSize = -1;

    bool operator==(const RomProblem &) const = default;
};

struct SetCheck {
    RomStatus status = RomStatus::Missing;
    std::vector<RomProblem> problems; // for Bad, in the order of the set's files
    QStringList damaged;              // for Bad: "<archive>: <why it cannot be read>"

    bool operator==(const SetCheck &) const = default;
};

// "Good", "Bad" or "Missing", the word the details begin with.
QString statusWord(RomStatus status);

// What the emulator does with a set its check found Bad. When every file is there and some have
// the wrong size or CRC, it warns that the game might not run correctly, waits for a key and runs
// it; when a file is not found (or its archive cannot be read) it refuses: "required files are
// missing, the game cannot be run". False for a Good or Missing set.
bool runsWithWarnings(const SetCheck &check);
// True for a Good set and one the emulator runs with warnings: the sets it starts.
bool emulatorRuns(const SetCheck &check);
// The status as the details and the questions name it: "Good", "Bad (runs with warnings)", "Bad
// (cannot run)", "Missing".
QString verdictWord(const SetCheck &check);
// One line for each problem, in the emulator's terms: "pacman.6e: not found", "pacman.6f: wrong
// CRC (expected: 1a2b3c4d found: 00000000)", "pacman.6h: wrong size (expected: 4096 found: 2048)",
// "pacman.zip: the archive cannot be read (Not a zip archive)". Empty for Good and Missing.
QStringList problemLines(const SetCheck &check);

// What a set's archive and folder in ROMS looked like when it was read: an archive's size and
// modification time; a folder's total size, number of files and latest modification time (times
// in nanoseconds since 1970). -1 where there is none; a folder that is there but could not be
// read has -2 files.
struct Stamp {
    qint64 zipSize = -1;
    qint64 zipTime = -1;
    qint64 folderSize = -1;
    qint64 folderFiles = -1;
    qint64 folderTime = -1;

    bool operator==(const Stamp &) const = default;
};

// What one check learned and a later one starts from: the results by set, and the stamps of the
// archives and folders (by set name in small letters) the results were made from.
struct CheckState {
    QHash<QString, SetCheck> results;
    QHash<QString, Stamp> stamps;
};

// What the archives' directories held, kept for the checks of several builds whose ROMS is the same
// folder: an archive one check read is not read again by the next while its size and time stay.
// Used by one check at a time.
class ArchiveDirectories {
public:
    ArchiveDirectories();
    ~ArchiveDirectories();
    ArchiveDirectories(const ArchiveDirectories &) = delete;
    ArchiveDirectories &operator=(const ArchiveDirectories &) = delete;
    struct Kept;
    Kept &kept() { return *m_kept; }

private:
    std::unique_ptr<Kept> m_kept;
};

struct CheckControl {
    // Called now and then from the checking thread with the sets done so far and their number.
    std::function<void(qsizetype done, qsizetype total)> progress;
    // Asked from the checking thread before each set: true stops the check there (the window's
    // check asks its QPromise whether it was cancelled).
    std::function<bool()> cancelled;
    // Archives read by an earlier check of the same ROMS folder; nothing: each archive is read.
    ArchiveDirectories *shared = nullptr;
};

struct CheckRun {
    CheckState state;
    qsizetype setsChecked = 0;  // sets whose files were looked at this time
    qsizetype archivesRead = 0; // archives and set folders read this time
    bool cancelled = false;     // the state holds what was done; a later check does the rest
};

// Checks every set of the information against the host folder "ROMS" (romsHostFolder), looking
// again only at sets whose own archive or folder, or one along romOf, changed since `previous`
// (or that have no result there). Touches nothing but those files: it can run on any thread.
// `previous` is taken over (move it in): a later check touches only what changed in it.
CheckRun checkRoms(const std::vector<GameInfo> &games, const QString &romsHostFolder, CheckState previous = {},
                   const CheckControl &control = {});

} // namespace kivrel
