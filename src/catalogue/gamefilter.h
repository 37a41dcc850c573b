#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kivrel {

// Finding games as the user types: the whole listing (each title as the catalogue gives it, and
// its ROM set name beside it) and the rows that match a typed text.

// The typed text as finding looks for it: without its quote marks and line breaks, so that a
// title found by "pac" is found by "\"pac" and by a pasted line.
QString findTextOf(QStringView typed);

class GameListing {
public:
    // Room for this many games, when a reader knows about how many are coming.
    void reserve(qsizetype games);
    // Adds a game at the end: its title exactly as listed and its ROM set name, as the catalogue
    // holds them (code page 437).
    void append(QByteArrayView title, QByteArrayView romSet);
    // The same from text; a character of a set name code page 437 has no byte for is kept as "?".
    void append(QStringView title, QStringView romSet);
    void append(const QString &title, const QString &romSet);
    // Puts the games into the game list's order (the titles' order, see sortTitles); each set name
    // stays beside its title. Returns the order: the row each game came from.
    std::vector<qsizetype> sortByTitle();

    qsizetype size() const { return m_titles.size(); }
    QString title(qsizetype row) const { return m_titles[row]; }
    QString romSet(qsizetype row) const;
    // Every title, in order.
    const QStringList &titles() const { return m_titles; }

    // The rows whose title (without its quote marks) or set name holds the text (see findTextOf),
    // without regard to case, in list order. A text of nothing to find matches every row.
    std::vector<qsizetype> find(QStringView text) const;
    // The titles of these rows, in their order.
    QStringList titlesOf(const std::vector<qsizetype> &rows) const;

private:
    QByteArrayView romSetBytes(qsizetype row) const;

    QStringList m_titles;
    // The set names as the catalogue holds them (code page 437), one after another; set i ends at
    // m_romSetEnds[i]. A QString for each of 45,000 short names held 3.2 MiB more, and put the
    // start with the 45k listing at 1.38x the bare window's memory (startup_bench; target 1.3x).
    QByteArray m_romSetBytes;
    std::vector<quint32> m_romSetEnds;
};

// The type-ahead of the game list: whether a title begins with the typed text, both without a
// leading quote mark and compared without regard to case.
bool beginsWithTyped(QStringView title, QStringView typed);
// The first row at or after from, going round to the top, whose title begins with the typed
// text; -1 when none does.
qsizetype findTypedTitle(const QStringList &titles, QStringView typed, qsizetype from);

} // namespace kivrel
