#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kivrel {

// DOS's rules for the names on a command line, without looking at the disk.

// The short form of one folder level as the batch files write it: spaces removed, then a name
// longer than 8 characters cut to its first 6 followed by "~1".
QString shortName(const QString &level);

// The name DOS enters one folder level by, in the scripts' "CD" lines and Kivrel's drive tree.
// A level whose short form (see shortName) is already a plain DOS name (ASCII letters, digits and
// !#$&'()-@^_`{}~, at most one dot and not at its start) keeps it as it is: "Program Files" is
// "Progra~1". Any other level is given a name the way DOS makes its own short names: spaces
// removed, a letter with an accent reduced to its ASCII base letter ("é" is "E"), every other
// character DOS cannot use (a letter outside ASCII, a character the command interpreter reads as
// its own, a control character) made "_", leading dots dropped and of the other dots only the
// last kept, in capitals, then the same eight-character "~1" rule: "Téléchargements" is
// "TELECH~1", "mame 0.37.1" is "MAME03~1", "[x]" is "_X_", a level of spaces only is "_".
// A level that is "." or ".." once its spaces are out is a step to another folder, never a name:
// it comes back as that step, for the callers to refuse.
QString dosLevelName(const QString &level);

// True when a ROM set name holds only ASCII letters, digits and "_" (and is not empty), so that
// the command interpreter passes it on unchanged.
bool isSafeSetName(const QString &romSet);

// What DOS can take in a name, a folder path and a command line, without a widget or a file: the
// procedures ask before they write a script or start anything.

// True for a control character: the ASCII ones (CR, LF, NUL, Ctrl-Z, Tab, ...), DEL and the
// C1 controls. DOS reads a CR as the end of a line and a Ctrl-Z as the end of a file.
bool isControl(QChar c);

// The characters the DOS command interpreter reads as its own in a command line (redirection,
// pipe, variables, quotes, separators, wildcards), never as part of a name.
inline constexpr QStringView kDosShellCharacters = u"<>|\"%;,=+[]*?";

// A text with its control characters made readable for a message: <CR>, <LF>, <NUL>, <TAB>,
// <ESC> and <DEL> by name, the others as ^A to ^_ (Ctrl-Z as ^Z), the C1 controls as <U+0085>.
QString withVisibleControls(QStringView text);

// The longest folder DOS keeps as a current folder: 63 characters after "C:\" (the DOS call that
// tells the current folder hands it out in 64 bytes, its closing NUL included).
inline constexpr qsizetype kMaxDosFolderLength = 63;

// What keeps DOS from using a folder or a program's file name: the level or name as it is
// written, and the reason in the user's words, to follow "Kivrel cannot use the folder X: ".
// Both are null when nothing does.
struct DosNameRefusal {
    QString name;
    QString reason;
    bool isNull() const { return reason.isNull(); }
};

// The first level of a DOS folder ("C:\EMU\MAME\", the backslash at the end or not) that DOS
// cannot be led into by a name of its own (see dosLevelName): an empty level, "." or ".." (alone
// or once its spaces are out), a control character (no line of the scripts or of the location
// file can hold one) or "/" (a separator for DOS). Then the whole folder in the names DOS enters,
// which may be at most kMaxDosFolderLength characters after its drive; that refusal names no level.
DosNameRefusal folderRefusal(const QString &dosFolder);

// The same for the emulator's file name as the scripts write it ("MAME.EXE"): a DOS 8.3 name (at
// most 8 characters, a dot and at most 3), without a space or any character refused in a folder
// level, ending in .EXE, .COM or .BAT, the programs DOS starts.
DosNameRefusal programNameRefusal(const QString &fileName);

// The command interpreter's own commands: DOSBox 0.74's (its shell runs them without looking at
// the disk) and those of DOS's COMMAND.COM. Upper case.
extern const QStringList DosInternalCommands;

// The same for a program's file name that the command interpreter would read as one of its own
// commands instead of starting the file: it takes a line's first word up to a ".", "\", space,
// tab, "/" or "=" as a command when that word is one of its own, so "DEL.EXE %1" deletes every
// .EXE of the folder and "MD.EXE" makes a folder ".EXE". Null when no part of the name is one.
DosNameRefusal commandNameRefusal(const QString &fileName);

} // namespace kivrel
