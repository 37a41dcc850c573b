#include "catalogue/gamefilter.h"

#include "catalogue/catalogueline.h"
#include "platform/codepage437.h"
#include "platform/workerpool.h"

#include <QChar>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kivrel {

namespace {

template <typename Out>
void appendUtf8(Out &out, char32_t c)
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

void resizeUninitialised(std::string &out, std::size_t size)
{
    out.resize(size);
}
void resizeUninitialised(LargeArray<char> &out, std::size_t size)
{
    out.resizeUninitialised(size);
}

QStringView withoutLeadingQuote(QStringView text)
{
    return text.startsWith(u'"') ? text.sliced(1) : text;
}

// Folds text onto the end of out: a std::string or a LargeArray<char>.
template <typename Out>
void appendFolded(Out &out, QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // The ASCII run, nearly every letter of a listing, is written straight into room made for it
    // once; the rest goes through the case-folding table.
    const std::size_t start = out.size();
    resizeUninitialised(out, start + std::size_t(size));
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
    resizeUninitialised(out, std::size_t(ascii - out.data()));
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

// Folds code page 437 text onto the end of out, as appendFolded folds the text it stands for.
void appendFoldedBytes(LargeArray<char> &out, QByteArrayView bytes)
{
    const std::size_t start = out.size();
    resizeUninitialised(out, start + std::size_t(bytes.size()));
    char *ascii = out.data() + start;
    qsizetype i = 0;
    for (; i < bytes.size(); ++i) {
        const auto c = uchar(bytes[i]);
        if (c >= 0x80)
            break;
        if (c == '"' || c == '\n' || c == '\r')
            continue;
        *ascii++ = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
    }
    resizeUninitialised(out, std::size_t(ascii - out.data()));
    if (i < bytes.size()) {
        QString rest;
        cp437::decode(bytes.sliced(i), rest);
        appendFolded(out, rest);
    }
}

QString decodedText(const char *bytes, quint32 length)
{
    return cp437::decode(QByteArrayView(bytes, qsizetype(length)));
}

} // namespace

void appendFoldedForFind(std::string &out, QStringView text)
{
    appendFolded(out, text);
}

std::string foldedForFind(QStringView text)
{
    std::string folded;
    appendFoldedForFind(folded, text);
    return folded;
}

GameListing::GameListing(const GameListing &other)
    : m_store(other.m_storeOwned && other.m_store ? std::make_shared<Store>(*other.m_store) : other.m_store),
      m_storeOwned(other.m_storeOwned), m_folded(other.m_folded), m_pendingFold(other.m_pendingFold)
{
}

GameListing &GameListing::operator=(const GameListing &other)
{
    if (this != &other)
        *this = GameListing(other);
    return *this;
}

// A moved-from listing is empty and usable: it holds no future (a moved-from QFuture has no state
// to ask).
GameListing::GameListing(GameListing &&other) noexcept
    : m_store(std::move(other.m_store)), m_storeOwned(std::exchange(other.m_storeOwned, false)),
      m_folded(std::move(other.m_folded)), m_pendingFold(std::exchange(other.m_pendingFold, std::nullopt))
{
}

GameListing &GameListing::operator=(GameListing &&other) noexcept
{
    if (this != &other) {
        m_store = std::move(other.m_store);
        m_storeOwned = std::exchange(other.m_storeOwned, false);
        m_folded = std::move(other.m_folded);
        m_pendingFold = std::exchange(other.m_pendingFold, std::nullopt);
    }
    return *this;
}

GameListing::Store &GameListing::ownStore()
{
    // Whatever was folded, or is being folded, describes the listing before this change. The
    // folding still under way goes on reading the store it shares, which is not changed: it is
    // only let go of.
    m_folded.reset();
    m_pendingFold.reset();
    if (!m_store)
        m_store = std::make_shared<Store>();
    else if (!m_storeOwned)
        m_store = std::make_shared<Store>(*m_store); // shared once: only ever read from then on
    m_storeOwned = true;
    return *m_store;
}

void GameListing::reserve(qsizetype games, qsizetype textBytes)
{
    Store &store = ownStore();
    store.text.reserve(std::size_t(std::max<qsizetype>(textBytes, 0)));
    store.titles.reserve(std::size_t(std::max<qsizetype>(games, 0)));
    store.romSets.reserve(std::size_t(std::max<qsizetype>(games, 0)));
}

void GameListing::append(QByteArrayView title, QByteArrayView romSet)
{
    Store &store = ownStore();
    const auto start = quint32(store.text.size());
    store.text.append(title.data(), std::size_t(title.size()));
    store.text.append(romSet.data(), std::size_t(romSet.size()));
    store.titles.push_back({start, quint32(title.size())});
    store.romSets.push_back({quint32(start + title.size()), quint32(romSet.size())});
}

void GameListing::append(QStringView title, QStringView romSet)
{
    const auto bytesOf = [](QStringView text) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (const QChar c : text)
            bytes.append(cp437::fromUnicode(c).value_or('?'));
        return bytes;
    };
    append(QByteArrayView(bytesOf(title)), QByteArrayView(bytesOf(romSet)));
}

QString GameListing::title(qsizetype row) const
{
    const TextSpan &span = m_store->titles[std::size_t(row)];
    return decodedText(m_store->text.data() + span.start, span.length);
}

QString GameListing::romSet(qsizetype row) const
{
    const TextSpan &span = m_store->romSets[std::size_t(row)];
    return decodedText(m_store->text.data() + span.start, span.length);
}

QByteArrayView GameListing::romSetBytes(qsizetype row) const
{
    const TextSpan &span = m_store->romSets[std::size_t(row)];
    return {m_store->text.data() + span.start, qsizetype(span.length)};
}

QStringList GameListing::titles() const
{
    QStringList titles;
    titles.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        titles.append(title(row));
    return titles;
}

std::vector<qsizetype> GameListing::sortByTitle()
{
    if (size() == 0)
        return {};
    Store &store = ownStore();
    // No room kept for more: the listing is complete.
    store.text.squeeze();
    store.titles.squeeze();
    store.romSets.squeeze();
    // Only the places of the texts move, each into its row where the order puts it (following
    // each cycle of the order, so no second copy of the places is made); the text itself stays as
    // it was read.
    std::vector<qsizetype> order = titleOrder(QByteArrayView(store.text.data(), qsizetype(store.text.size())),
                                              store.titles.data(), store.titles.size());
    std::vector<bool> placed(order.size(), false);
    for (std::size_t cycle = 0; cycle < order.size(); ++cycle) {
        if (placed[cycle])
            continue;
        const TextSpan title = store.titles[cycle];
        const TextSpan romSet = store.romSets[cycle];
        std::size_t row = cycle;
        for (;;) {
            placed[row] = true;
            const auto from = std::size_t(order[row]);
            if (from == cycle)
                break;
            store.titles[row] = store.titles[from];
            store.romSets[row] = store.romSets[from];
            row = from;
        }
        store.titles[row] = title;
        store.romSets[row] = romSet;
    }
    // Finding needs the listing folded; that is made beside whatever comes next (showing the
    // list), by a task on the global pool, and the first search takes it from the future. The
    // store is shared from here on: the task reads it, and this listing changes it no more (a
    // later change is made to a copy), so the task and the listing never need to agree on when
    // the task is done with it.
    m_storeOwned = false;
    m_pendingFold = QtConcurrent::run(
        &workerPool(),
        [](const std::shared_ptr<const Store> &shared) {
            return std::make_shared<const FoldedListing>(foldListing(*shared));
        },
        std::shared_ptr<const Store>(m_store));
    return order;
}

GameListing::FoldedListing GameListing::foldListing(const Store &store)
{
    FoldedListing folded;
    const std::size_t games = store.titles.size();
    folded.text.reserve(store.text.size() + 2 * games);
    folded.starts.reserve(games + 1);
    folded.starts.push_back(0);
    const char *text = store.text.data();
    for (std::size_t game = 0; game < games; ++game) {
        const TextSpan title = store.titles[game];
        const TextSpan romSet = store.romSets[game];
        appendFoldedBytes(folded.text, QByteArrayView(text + title.start, title.length));
        folded.text.push_back('\n');
        appendFoldedBytes(folded.text, QByteArrayView(text + romSet.start, romSet.length));
        folded.text.push_back('\n');
        folded.starts.push_back(quint32(folded.text.size()));
    }
    folded.text.squeeze();
    return folded;
}

const GameListing::FoldedListing &GameListing::folded() const
{
    if (!m_folded) {
        // The folding's result, waited for when it is not ready yet.
        if (m_pendingFold)
            m_folded = m_pendingFold->result();
        else
            m_folded = std::make_shared<const FoldedListing>(m_store ? foldListing(*m_store) : FoldedListing());
        m_pendingFold.reset();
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
        titles.append(title(row));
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
