#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kivrel {

// The line rules of the game catalogue file "QZFLIST.MGL", which the emulator writes with
// -LISTFULL: one game a line, the ROM set name, at least one space, the title.

// A skipped line is a comment (begins with ";") or the header (begins with "Name"); both tests
// are case-sensitive prefix tests, so "name ..." and " ;..." are data lines.
bool isSkippedLine(QStringView line);
// The same for a line as the file holds it (code page 437 bytes).
bool isSkippedLine(QByteArrayView line);

// A data line divided at its first space (only the space divides; a tab is an ordinary
// character). The ROM set name is the text before it; the title is the rest less the spaces at
// its start, everything else (trailing spaces, quotes) kept. A line without a space has an empty
// set name and is its own title. Both views point into the line.
struct DataLine {
    QStringView romSet;
    QStringView title;
};
DataLine splitDataLine(QStringView line);
// The same for a line as the file holds it.
struct DataLineBytes {
    QByteArrayView romSet;
    QByteArrayView title;
};
DataLineBytes splitDataLine(QByteArrayView line);

// The order of the game list: titles compared without regard to case, so "pac-man" and
// "Pac-Man" stand together; titles equal but for case are ordered by their exact text (upper case
// first), and identical titles keep their order in the file.
bool titleLess(QStringView a, QStringView b);
// The same as a three-way comparison: negative, zero (the same text) or positive.
int compareTitles(QStringView a, QStringView b);

// Sorts titles into the game list's order (stable).
void sortTitles(QStringList &titles);
// The same order as the rows of titles: the row that comes first, then the next, and so on.
std::vector<qsizetype> titleOrder(const QStringList &titles);

} // namespace kivrel
