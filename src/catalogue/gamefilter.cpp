#include "catalogue/gamefilter.h"

#include "catalogue/catalogueline.h"

#include <QChar>

#include <cstring>
#include <future>
#include <system_error>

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

void GameListing::append(QStringView title, QStringView romSet)
{
    const auto start = quint32(m_text.size());
    m_text.append(title).append(romSet);
    m_games.push_back({{start, quint32(title.size())}, {quint32(start + title.size()), quint32(romSet.size())}});
    m_folded.reset();
    m_pendingFold = {};
}

QStringView GameListing::title(qsizetype row) const
{
    const TextSpan &span = m_games[std::size_t(row)].title;
    return QStringView(m_text).sliced(span.start, span.length);
}

QStringView GameListing::romSet(qsizetype row) const
{
    const TextSpan &span = m_games[std::size_t(row)].romSet;
    return QStringView(m_text).sliced(span.start, span.length);
}

QStringList GameListing::titles() const
{
    QStringList titles;
    titles.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        titles.append(title(row).toString());
    return titles;
}

std::vector<qsizetype> GameListing::sortByTitle()
{
    m_text.squeeze(); // no room kept for more: the listing is complete
    // Only the places of the texts move: the text itself stays as it was read.
    std::vector<TextSpan> titles(m_games.size());
    for (std::size_t i = 0; i < m_games.size(); ++i)
        titles[i] = m_games[i].title;
    std::vector<qsizetype> order = titleOrder(m_text, titles);
    std::vector<Game> games(m_games.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        games[i] = m_games[std::size_t(order[i])];
    m_games = std::move(games);
    // Finding needs the listing folded; that is made beside whatever comes next (showing the
    // list), on a thread of its own, and the first search takes it.
    m_folded.reset();
    m_pendingFold = {};
    try {
        m_pendingFold = std::async(std::launch::async, [text = m_text, games = m_games] {
                            return std::make_shared<const FoldedListing>(foldListing(text, games));
                        }).share();
    } catch (const std::system_error &) {
        // No thread to be had: the first search folds.
    }
    return order;
}

GameListing::FoldedListing GameListing::foldListing(QStringView text, const std::vector<Game> &games)
{
    FoldedListing folded;
    folded.text.reserve(std::size_t(text.size()) + 2 * games.size());
    folded.starts.reserve(games.size() + 1);
    folded.starts.push_back(0);
    for (const Game &game : games) {
        appendFoldedForFind(folded.text, text.sliced(game.title.start, game.title.length));
        folded.text.push_back('\n');
        appendFoldedForFind(folded.text, text.sliced(game.romSet.start, game.romSet.length));
        folded.text.push_back('\n');
        folded.starts.push_back(quint32(folded.text.size()));
    }
    return folded;
}

const GameListing::FoldedListing &GameListing::folded() const
{
    if (!m_folded) {
        m_folded = m_pendingFold.valid() ? m_pendingFold.get()
                                         : std::make_shared<const FoldedListing>(foldListing(m_text, m_games));
        m_pendingFold = {};
    }
    return *m_folded;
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
    // on at the next game's start. Knuth, Morris and Pratt's search looks at each byte of the
    // listing a bounded number of times whatever the text (a search that compares the whole text
    // at every place takes seconds for a long pasted "aaa...ab" against long titles); a place
    // where no match has begun is skipped to the next byte the text begins with.
    const FoldedListing &folded = this->folded();
    const std::size_t length = needle.size();
    std::vector<std::size_t> border(length, 0); // the longest proper border of needle[0..i]
    for (std::size_t i = 1, k = 0; i < length; ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = border[k - 1];
        if (needle[i] == needle[k])
            ++k;
        border[i] = k;
    }
    const char *haystack = folded.text.data();
    const std::size_t end = folded.text.size();
    const quint32 *starts = folded.starts.data();
    qsizetype row = 0;
    std::size_t matched = 0;
    for (std::size_t at = 0; at < end; ++at) {
        if (matched == 0) {
            const void *first = std::memchr(haystack + at, needle[0], end - at);
            if (!first)
                break;
            at = std::size_t(static_cast<const char *>(first) - haystack);
        }
        while (matched > 0 && haystack[at] != needle[matched])
            matched = border[matched - 1];
        if (haystack[at] == needle[matched])
            ++matched;
        if (matched < length)
            continue;
        while (starts[row + 1] <= at)
            ++row;
        rows.push_back(row);
        matched = 0;
        at = std::size_t(starts[++row]) - 1; // the loop's step takes it to the next game's start
    }
    return rows;
}

QStringList GameListing::titlesOf(const std::vector<qsizetype> &rows) const
{
    QStringList titles;
    titles.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows)
        titles.append(title(row).toString());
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
