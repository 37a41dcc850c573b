#include "catalogue/catalogueline.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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
// Each title carries its first eight folded units packed into two numbers, which settle most
// comparisons with integer tests (padding with zero keeps a shorter title first); the rest of two
// titles that begin alike is compared folded as it stands. Titles that fold alike are ordered by
// their exact text, and identical titles keep their order in the list.
constexpr qsizetype kKeyUnits = 8; // the folded units of a title's sort key

template <typename TitleAt>
std::vector<qsizetype> orderOf(qsizetype count, TitleAt titleAt)
{
    struct Keyed {
        quint64 high;
        quint64 low;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView title = titleAt(i);
        const char16_t *in = title.utf16();
        const qsizetype n = std::min(title.size(), kKeyUnits);
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n; ++j)
            parts[j / 4] |= quint64(fold(in[j])) << (16 * (3 - j % 4));
        keyed.push_back({parts[0], parts[1], i});
    }
    std::sort(keyed.begin(), keyed.end(), [&titleAt](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const QStringView x = titleAt(a.index);
        const QStringView y = titleAt(b.index);
        const int byFolded = compareFolded(x.mid(std::min(x.size(), kKeyUnits)), y.mid(std::min(y.size(), kKeyUnits)));
        if (byFolded != 0)
            return byFolded < 0;
        const int exact = x.compare(y, Qt::CaseSensitive);
        return exact != 0 ? exact < 0 : a.index < b.index;
    });
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[std::size_t(i)] = keyed[std::size_t(i)].index;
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
    const TextSpan *spans = titles.data();
    return orderOf(qsizetype(titles.size()), [text, spans](qsizetype i) {
        return text.sliced(spans[std::size_t(i)].start, spans[std::size_t(i)].length);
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
