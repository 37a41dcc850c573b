#pragma once

#include "platform/fileslot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel {

// The game catalogue file "QZFLIST.MGL" in the emulator's folder, read through the line rules.

QString catalogueFilePath(const QString &mameDir);

// Every title of the catalogue, in the game list's order. A catalogue that cannot be read to its
// end keeps the titles read before the failure, and the failure's text says why.
struct Listing {
    QStringList titles;
    std::optional<QString> failure;
};
Listing readAllTitles(FileSlot &slot, const QString &mameDir);

// The titles whose ROM set is present in the folder's "ROMS\" (an archive "<set>.zip", or a
// folder "<set>" holding a file), in the game list's order. Throws Failure, with what helps, when
// the catalogue cannot be read.
QStringList readAvailableTitles(FileSlot &slot, const QString &mameDir);

// The ROM set of a title: the set of the last line that carries exactly this title; nothing when
// no line does. Throws Failure, with what helps, when the catalogue cannot be read.
std::optional<QString> findRomSet(FileSlot &slot, const QString &mameDir, const QString &title);

// True when the set's archive "ROMS\<set>.zip" is present.
bool isSetAvailable(const QString &mameDir, const QString &romSet);

} // namespace kivrel
