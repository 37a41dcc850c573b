#include "scripts/scripttext.h"

#include "platform/dospath.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString driveLine(const QString &mameDir)
{
    const QString dir = dos::withTrailingBackslash(mameDir);
    return dir.left(dir.indexOf(u'\\') + 1);
}

QStringList directorySequence(const QString &mameDir)
{
    const QString dir = dos::withTrailingBackslash(mameDir);
    QStringList lines;
    qsizetype p = dir.indexOf(u'\\'); // 0-based; the 1-based position less one
    while (p >= 0 && p < dir.size() - 1) {
        const qsizetype q = dir.indexOf(u'\\', p + 1);
        lines.append(u"CD "_s + dosLevelName(dir.mid(p + 1, q - p - 1)));
        p = q;
    }
    return lines;
}

QStringList scriptBeginning(const QString &mameDir)
{
    QStringList lines{u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, driveLine(mameDir), u"CD \\"_s};
    lines += directorySequence(mameDir);
    return lines;
}

QStringList listScriptLines(const QString &mameDir, const QString &mameExec)
{
    QStringList lines = scriptBeginning(mameDir);
    lines << mameExec + u" -LISTFULL > QZFLIST.MGL"_s << u"CLS"_s << u"EXIT"_s;
    return lines;
}

} // namespace kivrel
