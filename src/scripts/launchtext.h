#pragma once

#include "platform/dosname.h"
#include "platform/services.h"
#include "settings/optiontable.h"
#include "settings/soundcards.h"

#include <QString>
#include <QStringList>

namespace kivrel {

// The text of the launch script and of the command that starts it, without a widget or a file.

// The most bytes DOS passes to a program as its command tail; longer tails are cut without a
// word. The script is DOS text (code page 437), one byte a character.
inline constexpr qsizetype kMaxCommandTail = 126;

// True when a profile line can go into the launch script: a line holding "<", ">", "|" or "%"
// would be read by the command interpreter as a redirection, a pipe or a variable; a control
// character as the end of the line (CR) or of the file (Ctrl-Z), or worse; a character code
// page 437 cannot hold cannot be written into the script at all; and a line that ticks an
// option without a value (a list's option with a value the list does not offer, a text box's
// with none) would give the emulator an empty or unknown value, or take the next option for it.
bool isSafeOptionLine(const QString &profileLine);

// The option line made from the profile's lines: "-", the line and " " for every line, in file
// order, lines that are not safe left out. A line that sets an option of own (the options the
// game's section of MAME.CFG sets) is left out without a word, so that the section wins: the
// emulator takes the command line over MAME.CFG. The sound card goes on the line by the build's
// own number for the card the profile's digit names (see soundCardNumber).
struct OptionLine {
    QString text;
    QStringList leftOut; // the profile lines that were left out as not safe, in file order
};
OptionLine optionLine(const QStringList &profileLines, const OptionMask &own = {},
                      SoundCardNumbers numbers = SoundCardNumbers::AsListed);

// The launch script "RUNMAME.BAT": the script beginning, the emulator line (mameExec, " %1 ",
// the option line), "CLS" and "EXIT".
QStringList launchScriptLines(const QString &mameDir, const QString &mameExec, const QString &optionLine);

// Run Game's start command: "RUNMAME.BAT" in mameDir with the set name as its argument.
DosCommand startCommand(const QString &mameDir, const QString &romSet);

// "Rebuild List"'s start command: "MAKELIST.BAT" in mameDir, without an argument.
DosCommand listCommand(const QString &mameDir);

// The command tail the emulator receives from the launch script's emulator line for a set: a
// space, the set, a space and the option line, without the spaces at its end (DOS drops them).
QString emulatorTail(const QString &romSet, const QString &optionLine);

// Why a game cannot be started safely with this set and option line, or an empty text when it
// can: the tail must hold only characters code page 437 holds, no control character, and at most
// kMaxCommandTail bytes of it.
QString launchRefusal(const QString &romSet, const QString &optionLine);

// The message that names the profile lines left out of the launch script and says why, control
// characters made readable (<CR>, ^Z).
QString leftOutMessage(const QStringList &leftOut);

} // namespace kivrel
