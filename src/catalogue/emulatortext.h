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
// The same test on the lines of a catalogue that has no header line, all of them as read, when
// there are not more of them than an error text can have (see mayBeCatalogueError).
std::optional<QString> catalogueErrorIn(const QStringList &lines);
// False once a catalogue without a header has more lines than an error text ever has: it is a
// listing, whatever it holds, and its lines need not be kept for the test.
bool mayBeCatalogueError(const QStringList &lines);

} // namespace kivrel
