#include "catalogue/catalogueline.h"

#include <algorithm>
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
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return {QStringView(), line};
    qsizetype start = space + 1;
    while (start < line.size() && line[start] == u' ')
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

void sortTitles(QStringList &titles)
{
    // The titles are folded once into one buffer, so the sort compares plain units; each also
    // carries its first eight folded units packed into two numbers, which settle most comparisons
    // with integer tests (padding with zero keeps a shorter title first). Titles that fold alike
    // are ordered by their exact text, and identical titles keep their order in the list.
    struct Keyed {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        qsizetype index;
    };
    qsizetype total = 0;
    for (const QString &title : std::as_const(titles))
        total += title.size();
    std::vector<char16_t> folded(static_cast<std::size_t>(total));
    std::vector<Keyed> keyed(static_cast<std::size_t>(titles.size()));
    char16_t *out = folded.data();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QStringView title = titles.at(i);
        const char16_t *in = title.utf16();
        const qsizetype n = title.size();
        quint64 parts[2] = {0, 0};
        for (qsizetype j = 0; j < n; ++j) {
            out[j] = fold(in[j]);
            if (j < 8)
                parts[j / 4] |= quint64(out[j]) << (16 * (3 - j % 4));
        }
        keyed[std::size_t(i)] = {parts[0], parts[1], quint32(out - folded.data()), quint32(n), i};
        out += n;
    }
    const char16_t *base = folded.data();
    std::sort(keyed.begin(), keyed.end(), [&titles, base](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const std::u16string_view fa(base + a.offset, a.length), fb(base + b.offset, b.length);
        const int byFolded = fa.compare(fb);
        if (byFolded != 0)
            return byFolded < 0;
        const int exact = titles.at(a.index).compare(titles.at(b.index), Qt::CaseSensitive);
        return exact != 0 ? exact < 0 : a.index < b.index;
    });
    QStringList sorted;
    sorted.reserve(titles.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(titles[k.index]));
    titles = std::move(sorted);
}

} // namespace kivrel
