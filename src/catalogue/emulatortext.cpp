/*
 * Tells error texts from other output and turns text from outside into short quotations for
 * messages. Emulator output is decoded, split into lines, tidied by shownLines and bounded by
 * quoteLines. gameEndText picks its message by how far the start got and by the exit code, and
 * uses the words only as a quotation. CatalogueErrorCheck gathers state over calls: lines are
 * added until add returns false, then text gives the verdict, and catalogueErrorText runs that
 * loop over a file.
 */
#include "catalogue/emulatortext.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "platform/codepage437.h"
#include "platform/dosname.h"
#include "platform/failure.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// An error text is short; a catalogue longer than this is a listing, whatever it holds.
constexpr qsizetype kMostErrorLines = 200;
// Whether a line reads as an error is told by its beginning: the marks come early.
constexpr qsizetype kMostJudgedCharacters = 1000;

// Expects a trimmed line, as a leading space would hide the word.
bool isProgressLine(QStringView line)
{
    return line.startsWith(u"loading"_s, Qt::CaseInsensitive);
}

// A line of outside text as a message shows it: trimmed, tabs as spaces, other control
// characters named, cut after kMostQuotedLineCharacters.
QString shownLine(QStringView line)
{
    // One character more than the limit is enough to see that the line is too long, without
    // copying megabytes.
    QString text = line.left(kMostQuotedLineCharacters + 1).toString();
    text.replace(u'\t', u' ');
    text = withVisibleControls(QStringView(text).trimmed());
    // Measured after the controls are named, as names make the text longer. The second test
    // catches a long line whose beginning shrank when trimmed: it still gets its "…".
    if (text.size() > kMostQuotedLineCharacters || line.size() > kMostQuotedLineCharacters + 1)
        text = text.left(kMostQuotedLineCharacters) + u'…';
    return text;
}

// The lines worth showing: blank ones dropped; progress lines too, unless keepProgress.
QStringList shownLines(const QList<QStringView> &lines, bool keepProgress)
{
    QStringList shown;
    for (const QStringView line : lines) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || (!keepProgress && isProgressLine(trimmed)))
            continue;
        shown.append(shownLine(trimmed));
    }
    return shown;
}

// The lines of a text: CR LF, LF and CR alone each end one.
QList<QStringView> splitLines(QStringView text)
{
    // The views point into the caller's text, which must outlive them.
    QList<QStringView> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(begin, i - begin));
        // CR LF is one line end; counted as two it would add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        begin = i + 1;
    }
    // The rest after the last line end is added even when empty, so "a\n" gives "a" and "", and
    // the list has at least one entry.
    lines.append(text.sliced(begin));
    return lines;
}

QString text(const char *source, qsizetype count = -1)
{
    // With the default count of -1 no number is filled in; a text with %Ln needs a count.
    return QCoreApplication::translate("EmulatorText", source, nullptr, int(count));
}

} // namespace

bool isErrorLine(QStringView line)
{
    static const QStringList marks{
        u"error"_s,   u"not found"_s,    u"not supported"_s, u"unsupported"_s, u"unknown"_s,
        u"wrong"_s,   u"bad checksum"_s, u"incorrect"_s,     u"missing"_s,     u"illegal command"_s,
        u"invalid"_s, u"cannot"_s,       u"can't"_s,         u"no dpmi"_s,     u"not enough memory"_s,
    };
    const QStringView judged = line.left(kMostJudgedCharacters);
    for (const QString &mark : marks) {
        // A mark matches inside a longer word too: "Terror" contains "error". That is why add also
        // looks at how a line ends.
        if (judged.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString quoteLines(const QStringList &lines, bool fromEnd, bool earlierNotKept)
{
    QStringList quoted;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(fromEnd ? lines.size() - 1 - i : i);
        // A line cut by shownLine has 301 characters with its "…"; cutting it again gives the same
        // text.
        const QString cut =
            line.size() > kMostQuotedLineCharacters ? line.left(kMostQuotedLineCharacters) + u'…' : line;
        // The first line is exempt, so one is quoted whatever the limits. With lines of 300
        // characters, six make 1800 and a seventh would make 2100, over 2000, so six are quoted.
        // Stopping here, not skipping, keeps the quoted lines consecutive.
        if (!quoted.isEmpty() && (quoted.size() == kMostQuotedLines || characters + cut.size() > kMostQuotedCharacters))
            break;
        characters += cut.size();
        quoted.append(cut);
    }
    const qsizetype left = lines.size() - quoted.size();
    if (fromEnd) {
        // They were gathered from the last line backwards, so they are put back in reading order
        // before the count goes on top.
        std::reverse(quoted.begin(), quoted.end());
        if (earlierNotKept && left > 0)
            quoted.prepend(text(
                QT_TRANSLATE_N_NOOP("EmulatorText", "… and more than %Ln lines before these, the earliest not kept"),
                left));
        else if (earlierNotKept)
            quoted.prepend(text(QT_TRANSLATE_NOOP("EmulatorText", "… and more lines before these, not kept")));
        else if (left > 0)
            quoted.prepend(left == 1
                               ? text(QT_TRANSLATE_N_NOOP("EmulatorText", "… and %Ln more line before these"), left)
                               : text(QT_TRANSLATE_N_NOOP("EmulatorText", "… and %Ln more lines before these"), left));
    } else if (left > 0) {
        // One line has a source text of its own, so that the singular is right even without a
        // translation.
        quoted.append(left == 1 ? text(QT_TRANSLATE_N_NOOP("EmulatorText", "… and %Ln more line"), left)
                                : text(QT_TRANSLATE_N_NOOP("EmulatorText", "… and %Ln more lines"), left));
    }
    return quoted.join(u'\n');
}

QString emulatorWords(const QByteArray &output, bool cut)
{
    const QString text = cp437::decode(output);
    QList<QStringView> lines = splitLines(text);
    if (cut && !lines.isEmpty())
        lines.removeFirst(); // begins somewhere in a line
    QStringList shown = shownLines(lines, false);
    // When progress lines are all there is, they are shown after all.
    if (shown.isEmpty())
        shown = shownLines(lines, true);
    return quoteLines(shown, cut, cut);
}

std::optional<QuotingText> gameEndText(const QString &game, const EmulatorEnd &end, const QString &kivrelSays)
{
    // Tested before the exit code, since an end without a code would otherwise return nothing
    // here.
    if (end.endedBeforeEmulator) {
        const QString dosBox = end.dosBox.isEmpty() ? u"DOSBox"_s : shownLine(end.dosBox);
        QStringList said;
        // DOSBox's messages are read as UTF-8, unlike the emulator's output in code page 437.
        const QString messages = QString::fromUtf8(end.dosBoxMessages);
        for (const QStringView line : splitLines(messages)) {
            if (!line.trimmed().isEmpty())
                said.append(shownLine(line.trimmed()));
        }
        if (said.isEmpty()) {
            return QuotingText{
                text(QT_TRANSLATE_NOOP(
                         "EmulatorText",
                         "%1 ended before the emulator started %2, and wrote no message of its own. Check on "
                         "the System page that the DOSBox chosen there starts."))
                    .arg(dosBox, shownLine(game)),
                {}};
        }
        return QuotingText{text(QT_TRANSLATE_NOOP("EmulatorText", "%1 ended before the emulator started %2. It said:"))
                               .arg(dosBox, shownLine(game)),
                           quoteLines(said, true)};
    }
    if (!end.exitCode || *end.exitCode == 0)
        return std::nullopt;
    const QString name = shownLine(game);
    QString said = emulatorWords(end.output, end.outputCut);
    if (said.isEmpty()) {
        return QuotingText{
            text(QT_TRANSLATE_NOOP(
                     "EmulatorText",
                     "%1 did not start: the emulator ended with code %2, and Kivrel could not read what it wrote."))
                .arg(name, QString::number(*end.exitCode)),
            {}};
    }
    if (!kivrelSays.isEmpty()) {
        return QuotingText{
            text(QT_TRANSLATE_NOOP("EmulatorText", "%1 did not start. %2 The emulator said:")).arg(name, kivrelSays),
            std::move(said)};
    }
    return QuotingText{text(QT_TRANSLATE_NOOP("EmulatorText", "%1 did not start. The emulator said:")).arg(name),
                       std::move(said)};
}

std::optional<QString> catalogueErrorText(FileSlot &slot, const QString &mameDir)
{
    CatalogueErrorCheck check;
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
        const FileSlotGuard guard(slot);
        QString line;
        while (!slot.atEnd()) {
            slot.readLine(line);
            // The first proof of a listing ends the reading, so a long catalogue is not read
            // through.
            if (!check.add(line))
                return std::nullopt;
        }
    } catch (const Failure &) {
        // A failure halfway gives nothing either, even if an error line was already added.
        return std::nullopt;
    }
    return check.text();
}

bool CatalogueErrorCheck::add(QStringView line)
{
    if (m_listing)
        return false;
    // Blank lines count as well: 200 lines are accepted, and the next one makes the file a listing
    // for good.
    if ((isSkippedLine(line) && line.startsWith(u"Name"_s)) || m_lines.size() == kMostErrorLines) {
        m_listing = true; // a listing's header, or too many lines for an error text
        m_lines.clear();
        return false;
    }
    // Only the beginning of each line is kept: a line of megabytes is judged and quoted by it. A
    // listing's data line ends with its quoted title; the emulator's messages do not.
    const QStringView trimmed = line.trimmed();
    // One such line is enough, and later lines do not take the verdict back.
    if (!trimmed.isEmpty() && !isProgressLine(trimmed) && isErrorLine(trimmed) && !trimmed.endsWith(u'"'))
        m_error = true;
    m_lines.append(line.left(kMostJudgedCharacters).toString());
    return true;
}

std::optional<QString> CatalogueErrorCheck::text() const
{
    if (m_listing || !m_error)
        return std::nullopt;
    QList<QStringView> views;
    views.reserve(m_lines.size());
    for (const QString &line : m_lines)
        views.append(line);
    // No second pass with progress lines is made here, as m_error is set only by a line that is
    // not one.
    return quoteLines(shownLines(views, false));
}

} // namespace kivrel
