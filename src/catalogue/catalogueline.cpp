#include "catalogue/catalogueline.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

bool isSkippedLine(QStringView line)
{
    return line.startsWith(u';') || line.startsWith(QStringView(u"Name"));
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

bool titleLess(QStringView a, QStringView b)
{
    const int folded = compareFolded(a, b);
    if (folded != 0)
        return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

void sortTitles(QStringList &titles)
{
    std::stable_sort(titles.begin(), titles.end(), [](const QString &a, const QString &b) { return titleLess(a, b); });
}

} // namespace kivrel
