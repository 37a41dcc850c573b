#pragma once

#include "platform/dirindex.h"
#include "settings/optiontable.h"
#include "settings/profile.h"
#include "settings/soundcards.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kivrel {

// The emulator's own configuration file, MAME.CFG in its folder, as the DOS builds read it through
// Allegro's configuration reader, and the edits Kivrel makes to it: a game's own options in the
// section named after its set ("[pacman]"), which the emulator reads after its "[config]" section
// and which wins over it (the command line wins over both).
//
// How Allegro reads a line: spaces first are skipped; the name runs up to a space, "=" or "#"; a
// line with no name is blank or a comment ("# …"); spaces and "=" after the name are skipped, and
// the rest, without its trailing spaces, is the value ("#" inside it is part of it). A name in
// brackets ("[pacman]") begins a section. Section and key names are compared without regard to
// letter case. A lookup goes through the whole file and takes the first line of that name in any
// section of that name: a second section of the same name adds to the first, and of two lines of
// the same key the first wins. A key with an empty value counts as not given (the reader takes
// the "[config]" value then), even where a later line of the same key has one.
//
// The editor keeps every line as its bytes with its own line end; an edit touches only the line
// it changes, adds one, or drops one. Setting a key changes the first line of it (the one that
// wins), or adds a line after the last entry of the first section of that name, or a new section
// at the end of the file. Removing a key drops every line of it in every section of that name, so
// that no later duplicate comes to win. New lines end CR LF, as DOS files do.
class MameCfg {
public:
    // The file's bytes, split into lines; the bytes come back whole from bytes().
    static MameCfg parse(const QByteArray &bytes);
    QByteArray bytes() const;

    // The value of a key in a section as the emulator reads it (code page 437), or nothing when the
    // section does not give it (no line, or an empty value first).
    std::optional<QString> value(QByteArrayView section, QByteArrayView key) const;
    // True when some section has this name.
    bool hasSection(QByteArrayView section) const;
    // The section names, as the file spells them, in file order, each once (by letter case).
    QList<QByteArray> sectionNames() const;

    // Sets a key in a section to a value (code page 437, one line; trimmed); true when a byte
    // changed. Throws Failure for a value with a line break or a character DOS cannot hold.
    bool set(QByteArrayView section, QByteArrayView key, const QString &value);
    // Drops every line of a key in every section of this name; true when one was dropped.
    bool remove(QByteArrayView section, QByteArrayView key);

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n", "\r" or "" (the last line without one)
        // Where the name and the value lie in text (an empty name: blank or comment).
        qsizetype nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
        QByteArrayView name() const { return QByteArrayView(text).sliced(nameStart, nameEnd - nameStart); }
        QByteArrayView valueBytes() const { return QByteArrayView(text).sliced(valueStart, valueEnd - valueStart); }
        bool isSection() const;
        bool isSection(QByteArrayView section) const;
    };
    static Line split(QByteArray text, QByteArray end);
    // The lines of a key in the sections of this name, in file order.
    std::vector<qsizetype> linesOf(QByteArrayView section, QByteArrayView key) const;

    std::vector<Line> m_lines;
};

// The most bytes of MAME.CFG Kivrel reads: far beyond any the emulator writes (some tens of KiB).
inline constexpr qint64 kMaxMameCfgBytes = qint64(4) * 1024 * 1024;

// MAME.CFG's path in the emulator's folder (mameDir ends with a backslash).
QString mameCfgPath(const QString &mameDir);

// MAME.CFG as read, and what the file looked like then.
struct MameCfgFile {
    MameCfg cfg;
    FileLook look;
    bool exists = false;
};

// Reads MAME.CFG (a missing file reads as empty). Throws Failure, with the reason, for a file
// Kivrel cannot read or must not edit: not an ordinary file, larger than kMaxMameCfgBytes, not
// text (it holds a NUL byte), or one that cannot be read.
MameCfgFile readMameCfg(const QString &dosPath);

// Applies a change to MAME.CFG as it is now and writes the file whole (a new file beside it,
// renamed over it), unless the change changed nothing; returns the file as it then is. The file is
// read afresh first and held open until it is replaced (a whole new file another program put in
// its place meanwhile is read and changed instead); once replaced, what it held then is
// compared with what was read. When another program wrote into it meanwhile (a program adding its
// lines while the player clicks), the change is made again to the newer text and written again;
// when that program writes yet again into that replacement, its lines at the end are added to the
// end of the new file. So no line another program wrote is lost; a file another program rewrites
// over and over, so that its text cannot be put back, is said (Failure). Throws Failure, writing
// nothing, for a file readMameCfg refuses, a read-only file, and a symbolic link (Kivrel neither
// writes through it nor replaces it: the emulator reads what it leads to).
MameCfgFile changeMameCfg(const QString &dosPath, const std::function<bool(MameCfg &)> &change);

// ---- a game's own options

// The option table's rows a game's section sets, each with the value the controls show for it;
// nothing for a row the section does not set (or MAME.CFG cannot hold).
using GameOptions = std::array<std::optional<OptionValue>, kOptionCount>;
// Why a set cannot have a section of its own, the user's words; empty when it can. A set named
// like one of the emulator's own sections ("config", which holds for every game, "directory",
// "tweaked"), or whose name holds what ends or breaks a section's name ("=", "#", "[", "]", a
// space, a control character) or what code page 437 cannot write, has none: the emulator would
// read its options for every game, for another section, or not at all.
QString ownSectionRefusal(const QString &romSet);
// Nothing for a set that cannot have a section of its own. A sound card is read in the build's own
// numbering and shown as the list's digit.
GameOptions gameOptions(const MameCfg &cfg, const QString &romSet,
                        SoundCardNumbers numbers = SoundCardNumbers::AsListed);
// How many of the table's options a game's section sets.
int ownOptionCount(const GameOptions &options);
// The count of every section that sets one of the table's options, by its name in lower case.
QHash<QString, int> ownOptionCounts(const MameCfg &cfg);

// The value MAME.CFG holds for an option in this state (its on or off form for a check box alone,
// the value field's text, the emulator's own default for a valued option not checked); nothing
// for an option it cannot hold.
// A sound card is written as the build numbers it.
std::optional<QString> cfgValueOf(const OptionRow &row, const OptionValue &value,
                                  SoundCardNumbers numbers = SoundCardNumbers::AsListed);
// What the controls show for a value MAME.CFG holds.
OptionValue optionValueOfCfg(const OptionRow &row, const QString &cfgValue,
                             SoundCardNumbers numbers = SoundCardNumbers::AsListed);

// Sets or drops one option in a game's section (named in code page 437); true when a byte changed.
// Setting throws Failure, changing nothing, for a set that cannot have a section of its own;
// dropping changes nothing for it.
bool setGameOption(MameCfg &cfg, const QString &romSet, const OptionRow &row, const OptionValue &value,
                   SoundCardNumbers numbers = SoundCardNumbers::AsListed);
bool removeGameOption(MameCfg &cfg, const QString &romSet, const OptionRow &row);

// The rows a game sets for itself.
OptionMask ownMask(const GameOptions &options);

} // namespace kivrel
