#include "catalogue/catalogueline.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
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

std::vector<qsizetype> titleOrder(const QStringList &titles)
{
    // The titles are folded once into one buffer, each unit stored high byte first so that
    // memcmp orders them as numbers; each title also carries its first eight folded units packed
    // into two numbers, which settle most comparisons with integer tests (padding with zero keeps
    // a shorter title first). Titles that fold alike are ordered by their exact text, and
    // identical titles keep their order in the list.
    struct Keyed {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        qsizetype index;
    };
    const qsizetype count = titles.size();
    const QString *items = titles.data();
    qsizetype total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += items[i].size();
    std::vector<char16_t> folded(static_cast<std::size_t>(total));
    std::vector<Keyed> keyed(static_cast<std::size_t>(count));
    char16_t *out = folded.data();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t *in = QStringView(items[i]).utf16();
        const qsizetype n = items[i].size();
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n && j < 8; ++j)
            parts[j / 4] |= quint64(fold(in[j])) << (16 * (3 - j % 4));
        for (qsizetype j = 0; j < n; ++j)
            out[j] = qToBigEndian(fold(in[j]));
        keyed[std::size_t(i)] = {parts[0], parts[1], quint32(out - folded.data()), quint32(n), i};
        out += n;
    }
    const char16_t *base = folded.data();
    std::sort(keyed.begin(), keyed.end(), [items, base](const Keyed &a, const Keyed &b) {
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
        const int exact = items[a.index].compare(items[b.index], Qt::CaseSensitive);
        return exact != 0 ? exact < 0 : a.index < b.index;
    });
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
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
