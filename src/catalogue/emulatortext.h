#pragma once

#include "platform/fileslot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kivrel {

// What the emulator prints when it cannot do what it was asked (a ROM file missing or with a
// wrong checksum, a set it does not know, an option it refuses, no DPMI host), and what DOSBox
// prints when there is no emulator to start. The emulator returns only 0 or 1; its text says why.

// True when a line of the emulator's text reads as an error ("... NOT FOUND", "ERROR: ...",
// "game \"x\" not supported", "Load error: no DPMI ...", "Illegal command: MAME.EXE.").
bool isErrorLine(QStringView line);

// The lines worth showing from what the emulator wrote to the screen (code page 437): progress
// lines ("loading rom ...") and blank lines dropped, the rest trimmed and kept in order; nothing
// when no line reads as an error (a game that ran normally).
std::optional<QString> startFailureText(const QByteArray &output);

// When the catalogue file "QZFLIST.MGL" holds the emulator's error text instead of a listing (no
// header line, and a line that reads as an error and does not end with a listing's quoted title),
// that text; nothing for a listing, and when the file is missing or cannot be read (the
// catalogue's own reading says why).
std::optional<QString> catalogueErrorText(FileSlot &slot, const QString &mameDir);

} // namespace kivrel
