/*
 * Tells data lines of the catalogue from skipped ones, divides them, and orders titles. The line
 * rules stand twice, for decoded text and for raw bytes, so a change to one belongs in the other.
 * All the ordering rests on compareTitles, which keeps the single test, the row order and the
 * sorted list in agreement.
 */
#include "catalogue/catalogueline.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

bool isSkippedLine(QStringView line)
{
    // An empty line counts as data; the test must also come before front(), which needs a
    // character.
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
    // With "pacman", three spaces and "Pac-Man", space is 6 and start moves from 7 to 9.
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
    // When only spaces follow the set, start reaches the size and the title is empty.
    qsizetype start = space + 1;
    while (start < line.size() && line[start] == ' ')
        ++start;
    return {line.first(space), line.sliced(start)};
}

int compareTitles(QStringView a, QStringView b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

bool titleLess(QStringView a, QStringView b)
{
    return compareTitles(a, b) < 0;
}

std::vector<qsizetype> titleOrder(const QStringList &titles)
{
    std::vector<qsizetype> order(std::size_t(titles.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Rows are sorted, not titles: "b", "A", "a" gives 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&titles](qsizetype a, qsizetype b) { return compareTitles(titles[a], titles[b]) < 0; });
    return order;
}

void sortTitles(QStringList &titles)
{
    const std::vector<qsizetype> order = titleOrder(titles);
    QStringList sorted;
    sorted.reserve(titles.size());
    // Each row occurs once in order, so no title is moved from twice.
    for (const qsizetype i : order)
        sorted.append(std::move(titles[i]));
    titles = std::move(sorted);
}

} // namespace kivrel
