#include "catalogue/catalogueline.h"

#include "platform/largearray.h"

#include <algorithm>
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

namespace {

// One UTF-16 unit folded for comparison; ASCII, the bulk of every listing, without a table.
inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

int compareFolded(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = fold(pa[i]);
        const char16_t fb = fold(pb[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int compareTitles(QStringView a, QStringView b)
{
    const int folded = compareFolded(a, b);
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
        const QStringView title = titleAt(i);
        const char16_t *in = title.utf16();
        const qsizetype n = std::min(title.size(), kKeyUnits);
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n; ++j) {
            const char16_t folded = fold(in[j]);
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
        const QStringView x = titleAt(a.index);
        const QStringView y = titleAt(b.index);
        const int byFolded = compareFolded(x, y);
        if (byFolded != 0)
            return byFolded < 0;
        const int exact = x.compare(y, Qt::CaseSensitive);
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
    return orderOf(titles.size(), [items](qsizetype i) { return QStringView(items[i]); });
}

std::vector<qsizetype> titleOrder(QStringView text, const std::vector<TextSpan> &titles)
{
    return titleOrder(text, titles.data(), titles.size());
}

std::vector<qsizetype> titleOrder(QStringView text, const TextSpan *titles, std::size_t count)
{
    return orderOf(qsizetype(count), [text, titles](qsizetype i) {
        return text.sliced(titles[std::size_t(i)].start, titles[std::size_t(i)].length);
    });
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
