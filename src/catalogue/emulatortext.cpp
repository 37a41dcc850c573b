#include "catalogue/emulatortext.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "platform/codepage437.h"
#include "platform/failure.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A message keeps at most this many lines of the emulator's text: the first of them, which name
// the cause (a set with many missing files lists them all).
constexpr qsizetype kMostLines = 20;
// An error text is short; a catalogue longer than this is a listing, whatever it holds.
constexpr qsizetype kMostErrorLines = 200;

bool isProgressLine(QStringView line)
{
    return line.startsWith(u"loading"_s, Qt::CaseInsensitive);
}

QStringList shownLines(const QStringList &lines)
{
    QStringList shown;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || isProgressLine(trimmed))
            continue;
        if (shown.size() == kMostLines) {
            shown.append(u"…"_s);
            break;
        }
        shown.append(trimmed);
    }
    return shown;
}

} // namespace

bool isErrorLine(QStringView line)
{
    static const QStringList marks{
        u"error"_s,   u"not found"_s,    u"not supported"_s, u"unsupported"_s, u"unknown"_s,
        u"wrong"_s,   u"bad checksum"_s, u"incorrect"_s,     u"missing"_s,     u"illegal command"_s,
        u"invalid"_s, u"cannot"_s,       u"can't"_s,         u"no dpmi"_s,     u"not enough memory"_s,
    };
    for (const QString &mark : marks) {
        if (line.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<QString> startFailureText(const QByteArray &output)
{
    const QStringList lines = cp437::decode(output).split(QRegularExpression(u"\r\n|\r|\n"_s));
    const QStringList shown = shownLines(lines);
    for (const QString &line : shown) {
        if (isErrorLine(line))
            return shown.join(u'\n');
    }
    return std::nullopt;
}

std::optional<QString> catalogueErrorText(FileSlot &slot, const QString &mameDir)
{
    QStringList lines;
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
        const FileSlotGuard guard(slot);
        while (!slot.atEnd() && lines.size() <= kMostErrorLines) {
            QString line = slot.readLine();
            if (isSkippedLine(line) && line.startsWith(u"Name"_s))
                return std::nullopt; // a listing's header
            lines.append(std::move(line));
        }
    } catch (const Failure &) {
        return std::nullopt;
    }
    return catalogueErrorIn(lines);
}

std::optional<QString> catalogueErrorIn(const QStringList &lines)
{
    if (lines.size() > kMostErrorLines)
        return std::nullopt;
    // A listing's data line ends with its quoted title; the emulator's messages do not.
    const QStringList shown = shownLines(lines);
    for (const QString &line : shown) {
        if (isErrorLine(line) && !line.endsWith(u'"'))
            return shown.join(u'\n');
    }
    return std::nullopt;
}

bool mayBeCatalogueError(const QStringList &lines)
{
    return lines.size() <= kMostErrorLines;
}

} // namespace kivrel
