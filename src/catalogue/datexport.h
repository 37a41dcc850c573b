#pragma once

#include "catalogue/gameinfo.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kivrel {

// The emulator's sets as a ROM manager reads them, so that a player can fix their sets with one:
// every set with its title, year, maker, parent and files, clones ("cloneof", "romof") and BIOS
// sets kept, files without a good dump marked. Two forms: clrmamepro's text ("clrmamepro ( … )"
// then "game ( … )" and "resource ( … )" blocks, code page 437, CR LF), which Kivrel's own
// information reader reads back, and Logiqx XML (UTF-8).

struct DatHeader {
    QString name;        // "MAME.EXE"
    QString description; // what the ROM manager shows of the list
    QString version;     // the day it was written ("2026-12-14")
};

QByteArray clrMameProDat(const DatHeader &header, const std::vector<GameInfo> &games);
QByteArray logiqxDat(const DatHeader &header, const std::vector<GameInfo> &games);

} // namespace kivrel
