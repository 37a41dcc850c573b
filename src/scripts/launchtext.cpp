#include "scripts/launchtext.h"

#include "scripts/scripttext.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

bool isSafeOptionLine(const QString &profileLine)
{
    for (const QChar c : profileLine) {
        if (c == u'<' || c == u'>' || c == u'|' || c == u'%')
            return false;
    }
    return true;
}

OptionLine optionLine(const QStringList &profileLines)
{
    OptionLine result;
    for (const QString &line : profileLines) {
        if (isSafeOptionLine(line))
            result.text += u'-' + line + u' ';
        else
            result.leftOut.append(line);
    }
    return result;
}

QStringList launchScriptLines(const QString &mameDir, const QString &mameExec, const QString &optionLine)
{
    QStringList lines = scriptBeginning(mameDir);
    lines << mameExec + u" %1 "_s + optionLine << u"CLS"_s << u"EXIT"_s;
    return lines;
}

QString startCommand(const QString &mameDir, const QString &romSet)
{
    return mameDir + u"RUNMAME.BAT "_s + romSet;
}

QString emulatorTail(const QString &romSet, const QString &optionLine)
{
    QString tail = u' ' + romSet + u' ' + optionLine;
    while (tail.endsWith(u' '))
        tail.chop(1);
    return tail;
}

QString launchRefusal(const QString &romSet, const QString &optionLine)
{
    if (!isSafeSetName(romSet)) {
        return u"Kivrel did not start the game: the ROM set name \"%1\" may hold only letters, digits and _."_s.arg(
            romSet);
    }
    const qsizetype length = emulatorTail(romSet, optionLine).size();
    if (length > MaxCommandTail) {
        return u"Kivrel did not start the game: the ROM set name and the options make %1 characters, but DOS "
               "passes at most %2 to the emulator and would drop the rest. Turn off some options and try again."_s
                   .arg(length)
                   .arg(MaxCommandTail);
    }
    return {};
}

QString leftOutMessage(const QStringList &leftOut)
{
    QStringList quoted;
    for (const QString &line : leftOut)
        quoted.append(u'"' + line + u'"');
    return u"Kivrel left these options out of the launch script, because DOS would read <, >, | or % in them as a "
           "command of its own: %1. The option profile still holds them."_s.arg(quoted.join(u", "_s));
}

} // namespace kivrel
