#pragma once

#include "platform/fileslot.h"
#include "scripts/launchtext.h"

#include <QString>

namespace kivrel {

// Writes the launch script "RUNMAME.BAT" into the emulator's folder from the option profile
// beside the program, and returns the option line that went into it (with the profile lines left
// out). One failure is taken on the way: a profile that cannot be read (none yet, on a first run)
// gives a script with the options read so far, and a script that cannot be written while the
// profile was read is written once more, whole. A second failure is thrown.
OptionLine writeLaunchScript(FileSlot &slot, const QString &programDir, const QString &mameDir,
                             const QString &mameExec);

// The same from the profile's lines in hand (the profile as it was just written), with the same
// second try at the write; the lines of the options own sets are left out, and the sound card is
// given by the build's numbers (see optionLine).
OptionLine writeLaunchScriptFrom(FileSlot &slot, const QString &mameDir, const QString &mameExec,
                                 const QStringList &profileLines, const OptionMask &own = {},
                                 SoundCardNumbers numbers = SoundCardNumbers::AsListed);

// Writes the catalogue script "MAKELIST.BAT" into the emulator's folder. Both scripts are DOS
// text: code page 437, CR LF.
void writeListScript(FileSlot &slot, const QString &mameDir, const QString &mameExec);

// The paths of the two scripts in the emulator's folder.
QString launchScriptPath(const QString &mameDir);
QString listScriptPath(const QString &mameDir);

} // namespace kivrel
