#pragma once

#include "platform/fileslot.h"
#include "platform/services.h"

#include <QString>
#include <QStringList>

namespace kivrel {

// The information script "MAKEINFO.BAT" beside the emulator: one DOSBox start that asks the
// emulator for its game information and then rebuilds the game list. It writes "-HELP" into
// "QZFHELP.TXT" (the DOS builds name their version only on its first line), "-LISTINFO" into
// "QZFINFO.TXT" and, for builds older than that option, "-LISTCLONES" into "QZFCLONE.TXT", then
// hands over to the catalogue script "MAKELIST.BAT" (whose text stays as it is), which writes the
// game list and ends DOSBox with its EXIT. A rebuild that starts MAKEINFO.BAT in place of
// MAKELIST.BAT gets the list as before and the information with it.

QStringList infoScriptLines(const QString &mameDir, const QString &mameExec);
void writeInfoScript(FileSlot &slot, const QString &mameDir, const QString &mameExec);

// The script and the files it has the emulator write, in the emulator's folder.
QString infoScriptPath(const QString &mameDir);
QString infoFilePath(const QString &mameDir);
QString clonesFilePath(const QString &mameDir);
QString helpFilePath(const QString &mameDir);
// The command that starts the information script.
DosCommand infoCommand(const QString &mameDir);

} // namespace kivrel
