#include "scripts/infoscript.h"

#include "scripts/scripttext.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString infoScriptPath(const QString &mameDir)
{
    return mameDir + u"MAKEINFO.BAT"_s;
}

QString infoFilePath(const QString &mameDir)
{
    return mameDir + u"QZFINFO.TXT"_s;
}

QString clonesFilePath(const QString &mameDir)
{
    return mameDir + u"QZFCLONE.TXT"_s;
}

QString helpFilePath(const QString &mameDir)
{
    return mameDir + u"QZFHELP.TXT"_s;
}

QStringList infoScriptLines(const QString &mameDir, const QString &mameExec)
{
    QStringList lines = scriptBeginning(mameDir);
    // A batch file named without CALL takes over: MAKELIST.BAT runs to its EXIT, and nothing here
    // follows it.
    lines << mameExec + u" -HELP > QZFHELP.TXT"_s << mameExec + u" -LISTINFO > QZFINFO.TXT"_s
          << mameExec + u" -LISTCLONES > QZFCLONE.TXT"_s << u"MAKELIST.BAT"_s;
    return lines;
}

void writeInfoScript(FileSlot &slot, const QString &mameDir, const QString &mameExec)
{
    slot.writeFile(infoScriptPath(mameDir), infoScriptLines(mameDir, mameExec), Encoding::CodePage437);
}

DosCommand infoCommand(const QString &mameDir)
{
    return DosCommand{mameDir,
                      u"MAKEINFO.BAT"_s,
                      QString(),
                      {u"QZFHELP.TXT"_s, u"QZFINFO.TXT"_s, u"QZFCLONE.TXT"_s, u"QZFLIST.MGL"_s},
                      {u"MAKELIST.BAT"_s}};
}

} // namespace kivrel
