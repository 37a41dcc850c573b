#pragma once

#include "platform/fileslot.h"
#include "platform/services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kivrel {

// What the emulator prints when it cannot do what it was asked (a ROM file missing or with a
// wrong checksum, a set it does not know, an option it refuses, no DPMI host), and what DOSBox
// prints when there is no emulator to start. Whether a game started is told by the code the
// emulator ended with (0 for a normal end), never by its words: a game may print a warning that
// reads like an error and then run.

// True when a line of the emulator's text reads as an error ("... NOT FOUND", "ERROR: ...",
// "game \"x\" not supported", "Load error: no DPMI ...", "Illegal command: MAME.EXE.").
bool isErrorLine(QStringView line);

// A message quotes at most this much of a text from outside: kMostQuotedLines lines and
// kMostQuotedCharacters characters in all, each line cut after kMostQuotedLineCharacters (with
// "…"); the lines left out are counted ("… and 1,234 more lines").
inline constexpr qsizetype kMostQuotedLines = 20;
inline constexpr qsizetype kMostQuotedCharacters = 2000;
inline constexpr qsizetype kMostQuotedLineCharacters = 300;

// The lines of a text from outside as a message quotes them, within the bounds above: the first
// ones, the rest counted after them; or (fromEnd) the last ones, the rest counted before them
// ("… and 12 more lines before these"). At least one line is quoted when there is one. When the
// lines are only the last part of a longer text (earlierNotKept), the count is of that part alone
// and says so ("… and more than 12 lines before these, the earliest not kept").
QString quoteLines(const QStringList &lines, bool fromEnd = false, bool earlierNotKept = false);

// The lines worth showing from what the emulator wrote to the screen (code page 437), quoted as
// above: blank lines dropped, the rest trimmed, tabs as spaces and other control characters
// named (<ESC>, ^Z, …); progress lines ("loading rom ...") dropped unless there is nothing else.
// When the output is only the last part of what the emulator wrote (cut), its first, partial
// line is dropped and the last lines are quoted, after a line that says earlier ones were not
// kept. Empty when nothing is left.
QString emulatorWords(const QByteArray &output, bool cut = false);

// A message in two parts: Kivrel's own words, and the text from outside they quote (empty when
// none), which a message box shows as written.
struct QuotingText {
    QString text;
    QString quote;
    // Both as one text, the quote after a blank line.
    QString joined() const { return quote.isEmpty() ? text : text + QStringLiteral("\n\n") + quote; }
    bool operator==(const QuotingText &) const = default;
};

// The message for the end of a game (named as the player knows it, "\"Pac-Man\" (pacman)"), or
// nothing: only an end with a code other than 0 did not start; an end with 0 ran, whatever it
// printed, and an end without a recorded code (DOSBox closed mid-game) claims nothing. It quotes
// the emulator's words. A DOSBox that ended before it ran the emulator is named, with its own
// last words ("DOSBox Staging 0.82.2 ended before the emulator started …").
// Kivrel's own word on the end (kivrelSays: what it does about it) stands before "The emulator
// said:", apart from the emulator's words.
std::optional<QuotingText> gameEndText(const QString &game, const EmulatorEnd &end, const QString &kivrelSays = {});

// When the catalogue file "QZFLIST.MGL" holds the emulator's error text instead of a listing (no
// header line, and a line that reads as an error and does not end with a listing's quoted title),
// that text, quoted as above; nothing for a listing, and when the file is missing or cannot be
// read (the catalogue's own reading says why).
std::optional<QString> catalogueErrorText(FileSlot &slot, const QString &mameDir);
// The same test made line by line while the catalogue is read for its listing, so that the file
// is read once: add each line as read, then ask for the text.
class CatalogueErrorCheck {
public:
    // Takes the next line; false once the file is known to be a listing (a header line, or more
    // lines than an error text ever has), after which no line need be added.
    bool add(QStringView line);
    // The error text, when the lines added make one.
    std::optional<QString> text() const;

private:
    QStringList m_lines; // each kept by its beginning only
    bool m_error = false;
    bool m_listing = false;
};

} // namespace kivrel
