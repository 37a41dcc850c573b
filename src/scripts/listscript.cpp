#include "scripts/listscript.h"

#include "scripts/scripttext.h"
#include "settings/location.h"
#include "window/formMain.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void WriteListScript(FormMain &w)
{
    const QString dir = mameDir(w);
    w.fileSlot().writeFile(dir + u"MAKELIST.BAT"_s, listScriptLines(dir, mameExec(w)));
}

} // namespace kivrel
