#pragma once

#include "catalogue/gamefilter.h"
#include "platform/dirindex.h"
#include "platform/fileslot.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kivrel {

// The game catalogue file "QZFLIST.MGL" in the emulator's folder, read through the line rules as
// the emulator writes it: DOS text, code page 437.

QString catalogueFilePath(const QString &mameDir);

// Every game of the catalogue (its title and its set), in the game list's order, from one read of
// the file. A catalogue that cannot be read to its end keeps the games read before the failure,
// and the failure's text says why. A catalogue that holds the emulator's error text instead of a
// listing gives that text too (see catalogueErrorIn).
struct Listing {
    GameListing games;
    std::optional<QString> failure;
    std::optional<QString> emulatorError;
};
Listing readAllTitles(FileSlot &slot, const QString &mameDir);
// The same in the file's order, leaving out (when leaveOut is given) the games whose set it holds
// (by the set's bytes).
Listing readTitles(FileSlot &slot, const QString &mameDir, const QSet<QString> *leaveOut);

// Every game of the catalogue, in the game list's order, and for each whether its ROM set is
// present in the folder's "ROMS\" (an archive "<set>.zip", or a folder "<set>" holding a file).
// Throws Failure, with what helps, when the catalogue cannot be read.
struct AvailableListing {
    GameListing games;
    std::vector<bool> present;
};
AvailableListing readAvailableGames(FileSlot &slot, const QString &mameDir);

// For each game of a listing already read, whether its ROM set is present, by the same test.
std::vector<bool> presentSets(const GameListing &games, const QString &mameDir);

// True when the set's archive "ROMS\<set>.zip" is present.
bool isSetAvailable(const QString &mameDir, const QString &romSet);
// The same answer from the kept index of the folder's ROMS, which reads the folder again only
// when it changed.
bool isSetAvailable(KeptDirectoryIndex &roms, const QString &mameDir, const QString &romSet);

} // namespace kivrel
