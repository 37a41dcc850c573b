#include "catalogue/catalogueline.h"

#include "platform/codepage437.h"
#include "platform/largearray.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

bool isSkippedLine(QStringView line)
{
    if (line.isEmpty())
        return false;
    if (line.front() == u';')
        return true;
    return line.front() == u'N' && line.startsWith(QStringView(u"Name"));
}

DataLine splitDataLine(QStringView line)
{
    // Set names are short: a plain scan beats a library search here.
    const char16_t *units = line.utf16();
    const qsizetype size = line.size();
    qsizetype space = 0;
    while (space < size && units[space] != u' ')
        ++space;
    if (space == size)
        return {QStringView(), line};
    qsizetype start = space + 1;
    while (start < size && units[start] == u' ')
        ++start;
    return {line.left(space), line.mid(start)};
}

bool isSkippedLine(QByteArrayView line)
{
    if (line.isEmpty())
        return false;
    if (line.front() == ';')
        return true;
    return line.front() == 'N' && line.startsWith("Name");
}

DataLineBytes splitDataLine(QByteArrayView line)
{
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return {QByteArrayView(), line};
    qsizetype start = space + 1;
    while (start < line.size() && line[start] == ' ')
        ++start;
    return {line.first(space), line.sliced(start)};
}

namespace {

// One UTF-16 unit folded for comparison; ASCII, the bulk of every listing, without a table.
inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// The text a title stands for, one UTF-16 unit at a time: a title read as text, or one kept as
// code page 437 bytes, each of which stands for one unit.
struct Utf16Title {
    QStringView text;
    qsizetype size() const { return text.size(); }
    char16_t operator[](qsizetype i) const { return text.utf16()[i]; }
};

struct Cp437Title {
    QByteArrayView bytes;
    qsizetype size() const { return bytes.size(); }
    char16_t operator[](qsizetype i) const { return kUnits[uchar(bytes[i])]; }
    // The unit each byte stands for.
    static const std::array<char16_t, 256> kUnits;
};

const std::array<char16_t, 256> Cp437Title::kUnits = [] {
    std::array<char16_t, 256> units{};
    for (int b = 0; b < 256; ++b)
        units[std::size_t(b)] = cp437::toUnicode(uchar(b)).unicode();
    return units;
}();

template <typename Title>
int compareFolded(const Title &a, const Title &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = a[i];
        const char16_t ub = b[i];
        if (ua == ub)
            continue;
        const char16_t fa = fold(ua);
        const char16_t fb = fold(ub);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The titles' exact order: unit by unit, then the shorter first.
template <typename Title>
int compareExact(const Title &a, const Title &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = a[i];
        const char16_t ub = b[i];
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int compareTitles(QStringView a, QStringView b)
{
    const int folded = compareFolded(Utf16Title{a}, Utf16Title{b});
    if (folded != 0)
        return folded;
    return a.compare(b, Qt::CaseSensitive);
}

bool titleLess(QStringView a, QStringView b)
{
    return compareTitles(a, b) < 0;
}

namespace {

// The order of count titles, titleAt(i) giving the i-th.
//
// Each title carries its first sixteen folded units, one byte each, packed into two numbers that
// settle most comparisons with integer tests; padding with zero keeps a shorter title first. A unit
// that folds to 0xFF or above ends the numbers with 0xFF, so they never order two titles wrongly,
// only leave more of them alike. Two titles whose numbers are alike are compared folded as they
// stand. Titles that fold alike are ordered by their exact text, and identical titles keep their
// order in the list.
constexpr qsizetype kKeyUnits = 16; // the folded units of a title's sort key

template <typename TitleAt>
std::vector<qsizetype> orderOf(qsizetype count, TitleAt titleAt)
{
    struct Keyed {
        quint64 high;
        quint64 low;
        qsizetype index;
    };
    // Gone through whole at every step of the sort: large memory (see largearray.h).
    LargeArray<Keyed> keyed;
    keyed.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const auto title = titleAt(i);
        const qsizetype n = std::min(title.size(), kKeyUnits);
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n; ++j) {
            const char16_t folded = fold(title[j]);
            parts[j / 8] |= quint64(std::min<char16_t>(folded, 0xFF)) << (8 * (7 - j % 8));
            if (folded >= 0xFF)
                break; // what follows may not order titles that differ here
        }
        keyed.push_back({parts[0], parts[1], i});
    }
    std::sort(keyed.begin(), keyed.end(), [&titleAt](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const auto x = titleAt(a.index);
        const auto y = titleAt(b.index);
        const int byFolded = compareFolded(x, y);
        if (byFolded != 0)
            return byFolded < 0;
        const int exact = compareExact(x, y);
        return exact != 0 ? exact < 0 : a.index < b.index;
    });
    std::vector<qsizetype> order;
    order.reserve(std::size_t(count));
    for (const Keyed &k : keyed)
        order.push_back(k.index);
    return order;
}

} // namespace

std::vector<qsizetype> titleOrder(const QStringList &titles)
{
    const QString *items = titles.data();
    return orderOf(titles.size(), [items](qsizetype i) { return Utf16Title{items[i]}; });
}

std::vector<qsizetype> titleOrder(QStringView text, const std::vector<TextSpan> &titles)
{
    return titleOrder(text, titles.data(), titles.size());
}

std::vector<qsizetype> titleOrder(QStringView text, const TextSpan *titles, std::size_t count)
{
    return orderOf(qsizetype(count), [text, titles](qsizetype i) {
        return Utf16Title{text.sliced(titles[std::size_t(i)].start, titles[std::size_t(i)].length)};
    });
}

namespace {

// For each byte of code page 437, its place among the folded characters (the same for "A" and
// "a") and among the characters themselves, counted from 1: comparing titles byte by byte through
// these orders them as comparing the texts they stand for does, and comparing whole runs of
// folded places is a plain memory comparison.
struct ByteRanks {
    std::array<uchar, 256> folded{};
    std::array<uchar, 256> exact{};
};

ByteRanks makeByteRanks()
{
    ByteRanks ranks;
    std::array<char16_t, 256> folded{};
    for (std::size_t b = 0; b < 256; ++b)
        folded[b] = fold(Cp437Title::kUnits[b]);
    const auto rank = [](const std::array<char16_t, 256> &units, std::array<uchar, 256> &into) {
        std::array<char16_t, 256> sorted = units;
        std::sort(sorted.begin(), sorted.end());
        const auto end = std::unique(sorted.begin(), sorted.end());
        for (std::size_t b = 0; b < 256; ++b)
            into[b] = uchar(1 + (std::lower_bound(sorted.begin(), end, units[b]) - sorted.begin()));
    };
    rank(folded, ranks.folded);
    rank(Cp437Title::kUnits, ranks.exact);
    return ranks;
}

} // namespace

std::vector<qsizetype> titleOrder(QByteArrayView text, const TextSpan *titles, std::size_t count)
{
    static const ByteRanks ranks = makeByteRanks();
    // The whole text once through the folded places; then each title's first sixteen places,
    // packed into two numbers, settle most comparisons, and a plain memory comparison the rest.
    LargeArray<uchar> folded;
    folded.resizeUninitialised(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[std::size_t(i)] = ranks.folded[uchar(text[i])];
    struct Keyed {
        quint64 high;
        quint64 low;
        qsizetype index;
    };
    LargeArray<Keyed> keyed;
    keyed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TextSpan span = titles[i];
        quint64 parts[2] = {0, 0};
        const std::size_t n = std::min<std::size_t>(span.length, std::size_t(kKeyUnits));
        for (std::size_t j = 0; j < n; ++j)
            parts[j / 8] |= quint64(folded[span.start + j]) << (8 * (7 - j % 8));
        keyed.push_back({parts[0], parts[1], qsizetype(i)});
    }
    const uchar *places = folded.data();
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const TextSpan x = titles[std::size_t(a.index)];
        const TextSpan y = titles[std::size_t(b.index)];
        // Alike in their first sixteen places: both that long, or equally shorter.
        const std::size_t shorter = std::min(x.length, y.length);
        if (shorter > std::size_t(kKeyUnits)) {
            const int byFolded = std::memcmp(places + x.start + kKeyUnits, places + y.start + kKeyUnits,
                                             shorter - std::size_t(kKeyUnits));
            if (byFolded != 0)
                return byFolded < 0;
        }
        if (x.length != y.length)
            return x.length < y.length;
        for (std::size_t j = 0; j < shorter; ++j) {
            const uchar ex = ranks.exact[uchar(text[x.start + j])];
            const uchar ey = ranks.exact[uchar(text[y.start + j])];
            if (ex != ey)
                return ex < ey;
        }
        return a.index < b.index;
    });
    std::vector<qsizetype> order;
    order.reserve(count);
    for (const Keyed &k : keyed)
        order.push_back(k.index);
    return order;
}

void sortTitles(QStringList &titles)
{
    const std::vector<qsizetype> order = titleOrder(titles);
    QStringList sorted;
    sorted.reserve(titles.size());
    for (const qsizetype i : order)
        sorted.append(std::move(titles[i]));
    titles = std::move(sorted);
}

} // namespace kivrel
