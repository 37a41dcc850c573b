#include "scripts/launchtext.h"

#include "platform/codepage437.h"
#include "platform/dosname.h"
#include "scripts/scripttext.h"
#include "settings/optiontable.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

namespace {

// Why a profile line stays out of the launch script; the first that applies.
enum class LeftOut { No, Control, Shell, NotDos, NotOffered };

// The option a profile line ticks without a value the emulator can take: one its list does not
// offer ("resolution 640x480 [autoexec]", "depth " saved from a list with nothing chosen), or an
// empty text box ("skiplines "); nullptr when there is none.
const OptionRow *refusedOption(const QString &profileLine)
{
    for (const LineMatch &match : matchProfileLine(profileLine)) {
        const bool emptyText = match.row->kind == ValueKind::Text && match.value.trimmed().isEmpty();
        if (emptyText || !offersValue(*match.row, match.value))
            return match.row;
    }
    return nullptr;
}

LeftOut whyLeftOut(const QString &profileLine)
{
    bool shell = false;
    for (const QChar c : profileLine) {
        if (isControl(c))
            return LeftOut::Control;
        shell = shell || c == u'<' || c == u'>' || c == u'|' || c == u'%';
    }
    if (shell)
        return LeftOut::Shell;
    if (cp437::firstUnencodable(profileLine) >= 0)
        return LeftOut::NotDos;
    return refusedOption(profileLine) ? LeftOut::NotOffered : LeftOut::No;
}

} // namespace

bool isSafeOptionLine(const QString &profileLine)
{
    return whyLeftOut(profileLine) == LeftOut::No;
}

OptionLine optionLine(const QStringList &profileLines, const OptionMask &own, SoundCardNumbers numbers)
{
    OptionLine result;
    const bool anyOwn = std::find(own.begin(), own.end(), true) != own.end();
    const auto owned = [&own, anyOwn](const QString &line) {
        if (!anyOwn)
            return false;
        const std::vector<LineMatch> matches = matchProfileLine(line);
        return std::any_of(matches.begin(), matches.end(), [&own](const LineMatch &match) {
            return own[static_cast<std::size_t>(match.row - optionTable().data())];
        });
    };
    for (const QString &line : profileLines) {
        if (owned(line))
            continue;
        if (!isSafeOptionLine(line)) {
            result.leftOut.append(line);
            continue;
        }
        const std::vector<LineMatch> matches = matchProfileLine(line);
        const bool card = matches.size() == 1 && matches.front().row->kind == ValueKind::SoundCard;
        if (card)
            result.text +=
                u"-%1 %2 "_s.arg(matches.front().row->keyword, soundCardNumber(matches.front().value, numbers));
        else
            result.text += u'-' + line + u' ';
    }
    return result;
}

QStringList launchScriptLines(const QString &mameDir, const QString &mameExec, const QString &optionLine)
{
    QStringList lines = scriptBeginning(mameDir);
    lines << mameExec + u" %1 "_s + optionLine << u"CLS"_s << u"EXIT"_s;
    return lines;
}

DosCommand startCommand(const QString &mameDir, const QString &romSet)
{
    return DosCommand{mameDir, u"RUNMAME.BAT"_s, romSet};
}

DosCommand listCommand(const QString &mameDir)
{
    return DosCommand{mameDir, u"MAKELIST.BAT"_s, QString(), {u"QZFLIST.MGL"_s}};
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
        return QCoreApplication::translate(
                   "LaunchText",
                   "Kivrel did not start the game: the ROM set name \"%1\" may hold only letters, digits and _.")
            .arg(romSet);
    }
    const QString tail = emulatorTail(romSet, optionLine);
    for (const QChar c : tail) {
        if (isControl(c)) {
            return QCoreApplication::translate(
                       "LaunchText",
                       "Kivrel did not start the game: the options hold a control character (%1), which DOS would "
                       "read as the end of the line or of the file.")
                .arg(withVisibleControls(QStringView(&c, 1)));
        }
    }
    const std::optional<QByteArray> bytes = cp437::encode(tail);
    if (!bytes) {
        return QCoreApplication::translate(
                   "LaunchText",
                   "Kivrel did not start the game: the options hold \"%1\", which DOS (code page 437) cannot hold.")
            .arg(cp437::characterAt(tail, cp437::firstUnencodable(tail)));
    }
    const qsizetype length = bytes->size();
    if (length > kMaxCommandTail) {
        return QCoreApplication::translate(
                   "LaunchText",
                   "Kivrel did not start the game: the ROM set name and the options make %1 characters, but DOS "
                   "passes at most %2 to the emulator and would drop the rest. Turn off some options and try again.")
            .arg(length)
            .arg(kMaxCommandTail);
    }
    return {};
}

QString leftOutMessage(const QStringList &leftOut)
{
    QStringList control;
    QStringList shell;
    QStringList notDos;
    QStringList notOffered;
    for (const QString &line : leftOut) {
        const QString quoted = u'"' + withVisibleControls(line) + u'"';
        switch (whyLeftOut(line)) {
        case LeftOut::Control: control.append(quoted); break;
        case LeftOut::NotDos: notDos.append(quoted); break;
        case LeftOut::NotOffered:
            notOffered.append(u"%1 (%2)"_s.arg(quoted, refusedOption(line)->caption.trimmed()));
            break;
        case LeftOut::Shell:
        case LeftOut::No: shell.append(quoted); break;
        }
    }
    QStringList sentences;
    if (!shell.isEmpty()) {
        sentences.append(
            QCoreApplication::translate(
                "LaunchText",
                "Kivrel left these options out of the launch script, because DOS would read <, >, | or % in "
                "them as a command of its own: %1.")
                .arg(shell.join(u", "_s)));
    }
    if (!control.isEmpty()) {
        sentences.append(
            QCoreApplication::translate(
                "LaunchText",
                "Kivrel left these options out of the launch script, because they hold control characters, "
                "which DOS reads as the end of a line (<CR>) or of the file (^Z), not as part of an option: "
                "%1.")
                .arg(control.join(u", "_s)));
    }
    if (!notDos.isEmpty()) {
        sentences.append(
            QCoreApplication::translate(
                "LaunchText",
                "Kivrel left these options out of the launch script, because they hold characters DOS (code "
                "page 437) cannot hold: %1.")
                .arg(notDos.join(u", "_s)));
    }
    if (!notOffered.isEmpty()) {
        sentences.append(QCoreApplication::translate(
                             "LaunchText",
                             "Kivrel left these options out of the launch script, because they have no value the "
                             "emulator could take (none, or one the option's list does not offer): %1. Choose or type "
                             "a value on the option's page and save, or correct the line.")
                             .arg(notOffered.join(u", "_s)));
    }
    sentences.append(QCoreApplication::translate("LaunchText", "The option profile still holds them."));
    return sentences.join(u' ');
}

} // namespace kivrel
