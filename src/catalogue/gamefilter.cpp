#include "catalogue/gamefilter.h"

#include "catalogue/catalogueline.h"

#include <QChar>

namespace kivrel {

namespace {

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

QStringView withoutLeadingQuote(QStringView text)
{
    return text.startsWith(u'"') ? text.sliced(1) : text;
}

} // namespace

void appendFoldedForFind(std::string &out, QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // The ASCII run, nearly every letter of a listing, is written straight into room made for it
    // once; the rest goes through the case-folding table.
    const std::size_t start = out.size();
    out.resize(start + std::size_t(size));
    char *ascii = out.data() + start;
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = units[i];
        if (c >= 0x80)
            break;
        if (c == u'"' || c == u'\n' || c == u'\r')
            continue;
        *ascii++ = char((c >= u'A' && c <= u'Z') ? c + 32 : c);
    }
    out.resize(std::size_t(ascii - out.data()));
    for (; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            if (c == u'"' || c == u'\n' || c == u'\r')
                continue;
            out.push_back(char((c >= u'A' && c <= u'Z') ? c + 32 : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            appendUtf8(out, QChar::toCaseFolded(QChar::surrogateToUcs4(c, units[i + 1])));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, QChar::ReplacementCharacter); // a lone half of a pair
        } else {
            appendUtf8(out, QChar::toCaseFolded(c));
        }
    }
}

std::string foldedForFind(QStringView text)
{
    std::string folded;
    appendFoldedForFind(folded, text);
    return folded;
}

void GameListing::append(QString title, QStringView romSet)
{
    appendFoldedForFind(m_folded, title);
    m_folded.push_back('\n');
    appendFoldedForFind(m_folded, romSet);
    m_folded.push_back('\n');
    m_foldedStarts.push_back(quint32(m_folded.size()));
    m_sets.append(romSet);
    m_setStarts.push_back(quint32(m_sets.size()));
    m_titles.append(std::move(title));
}

QStringView GameListing::romSet(qsizetype row) const
{
    const auto i = std::size_t(row);
    return QStringView(m_sets).sliced(m_setStarts[i], m_setStarts[i + 1] - m_setStarts[i]);
}

std::vector<qsizetype> GameListing::sortByTitle()
{
    const std::vector<qsizetype> order = titleOrder(m_titles);
    QStringList titles;
    titles.reserve(m_titles.size());
    QString sets;
    sets.reserve(m_sets.size());
    std::vector<quint32> setStarts{0};
    setStarts.reserve(m_setStarts.size());
    std::string folded;
    folded.reserve(m_folded.size());
    std::vector<quint32> foldedStarts{0};
    foldedStarts.reserve(m_foldedStarts.size());
    for (const qsizetype row : order) {
        const auto i = std::size_t(row);
        titles.append(std::move(m_titles[row]));
        sets.append(romSet(row));
        setStarts.push_back(quint32(sets.size()));
        folded.append(m_folded, m_foldedStarts[i], m_foldedStarts[i + 1] - m_foldedStarts[i]);
        foldedStarts.push_back(quint32(folded.size()));
    }
    m_titles = std::move(titles);
    m_sets = std::move(sets);
    m_setStarts = std::move(setStarts);
    m_folded = std::move(folded);
    m_foldedStarts = std::move(foldedStarts);
    return order;
}

std::vector<qsizetype> GameListing::find(QStringView text) const
{
    const std::string needle = foldedForFind(text);
    std::vector<qsizetype> rows;
    const qsizetype count = size();
    if (needle.empty()) {
        rows.resize(std::size_t(count));
        for (qsizetype row = 0; row < count; ++row)
            rows[std::size_t(row)] = row;
        return rows;
    }
    // One search through the whole folded listing: each match names its game, and the search goes
    // on at the next game's start.
    const std::string_view haystack(m_folded);
    const quint32 *starts = m_foldedStarts.data();
    qsizetype row = 0;
    std::size_t at = 0;
    while ((at = haystack.find(needle, at)) != std::string_view::npos) {
        while (starts[row + 1] <= at)
            ++row;
        rows.push_back(row);
        at = starts[++row];
    }
    return rows;
}

QStringList GameListing::titlesOf(const std::vector<qsizetype> &rows) const
{
    QStringList titles;
    titles.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows)
        titles.append(m_titles[row]);
    return titles;
}

bool beginsWithTyped(QStringView title, QStringView typed)
{
    return withoutLeadingQuote(title).startsWith(withoutLeadingQuote(typed), Qt::CaseInsensitive);
}

qsizetype findTypedTitle(const QStringList &titles, QStringView typed, qsizetype from)
{
    const qsizetype count = titles.size();
    if (count == 0)
        return -1;
    from = (from < 0 || from >= count) ? 0 : from;
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype row = (from + n) % count;
        if (beginsWithTyped(titles[row], typed))
            return row;
    }
    return -1;
}

} // namespace kivrel
