#pragma once

#include "catalogue/gamefilter.h"
#include "platform/fileslot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel {

// The game catalogue file "QZFLIST.MGL" in the emulator's folder, read through the line rules as
// the emulator writes it: DOS text, code page 437.

QString catalogueFilePath(const QString &mameDir);

// Every game of the catalogue (its title and its set), in the game list's order. A catalogue that
// cannot be read to its end keeps the games read before the failure, and the failure's text says
// why.
struct Listing {
    GameListing games;
    std::optional<QString> failure;
};
Listing readAllTitles(FileSlot &slot, const QString &mameDir);

// The games whose ROM set is present in the folder's "ROMS\" (an archive "<set>.zip", or a
// folder "<set>" holding a file), in the game list's order. Throws Failure, with what helps, when
// the catalogue cannot be read.
GameListing readAvailableGames(FileSlot &slot, const QString &mameDir);

// The ROM set of a title: the set of the last line that carries exactly this title; nothing when
// no line does. Throws Failure, with what helps, when the catalogue cannot be read.
std::optional<QString> findRomSet(FileSlot &slot, const QString &mameDir, const QString &title);

// True when the set's archive "ROMS\<set>.zip" is present.
bool isSetAvailable(const QString &mameDir, const QString &romSet);

} // namespace kivrel
