#include "scripts/listscript.h"

#include "scripts/scripttext.h"
#include "settings/location.h"
#include "window/formMain.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void WriteListScript(FormMain &w)
{
    const QString dir = mameDir(w);
    FileSlot &slot = w.fileSlot();
    slot.openWrite(dir + u"MAKELIST.BAT"_s);
    for (const QString &line : listScriptLines(dir, mameExec(w)))
        slot.writeLine(line);
    slot.close();
}

} // namespace kivrel
