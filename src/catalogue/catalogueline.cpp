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
// The titles are folded once into one buffer, each unit stored high byte first so that memcmp
// orders them as numbers; each title also carries its first eight folded units packed into two
// numbers, which settle most comparisons with integer tests (padding with zero keeps a shorter
// title first). Titles that fold alike are ordered by their exact text, and identical titles keep
// their order in the list. The scratch memory is left uninitialised: every unit of it is written
// before it is read.
template <typename TitleAt>
std::vector<qsizetype> orderOf(qsizetype count, TitleAt titleAt)
{
    struct Keyed {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        qsizetype index;
    };
    qsizetype total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += titleAt(i).size();
    const auto folded = std::make_unique_for_overwrite<char16_t[]>(std::size_t(total));
    const auto keyed = std::make_unique_for_overwrite<Keyed[]>(std::size_t(count));
    char16_t *out = folded.get();
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView title = titleAt(i);
        const char16_t *in = title.utf16();
        const qsizetype n = title.size();
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n; ++j) {
            const char16_t unit = fold(in[j]);
            if (j < 8)
                parts[j / 4] |= quint64(unit) << (16 * (3 - j % 4));
            out[j] = qToBigEndian(unit);
        }
        keyed[std::size_t(i)] = {parts[0], parts[1], quint32(out - folded.get()), quint32(n), i};
        out += n;
    }
    const char16_t *base = folded.get();
    std::sort(keyed.get(), keyed.get() + count, [&titleAt, base](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int byFolded =
            std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length) * sizeof(char16_t));
        if (byFolded != 0)
            return byFolded < 0;
        if (a.length != b.length)
            return a.length < b.length;
        const int exact = titleAt(a.index).compare(titleAt(b.index), Qt::CaseSensitive);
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

std::vector<qsizetype> titleOrder(QStringView text, const std::vector<quint32> &starts)
{
    const qsizetype count = starts.empty() ? 0 : qsizetype(starts.size()) - 1;
    const quint32 *at = starts.data();
    return orderOf(count, [text, at](qsizetype i) {
        return text.sliced(at[std::size_t(i)], at[std::size_t(i) + 1] - at[std::size_t(i)]);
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
