#pragma once

#include "catalogue/catalogueline.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kivrel {

// Finding games as the user types: the whole listing (each title as the catalogue gives it, and
// its ROM set name beside it) and the rows that match a typed text.

// A text as finding compares it: letters folded to one case, quote marks and line breaks left
// out, in UTF-8. Titles, set names and the typed text are all folded this way, so that a plain
// byte search finds "pac" in "\"Pac-Man\"".
void appendFoldedForFind(std::string &out, QStringView text);
std::string foldedForFind(QStringView text);

class GameListing {
public:
    // Adds a game at the end: its title exactly as listed and its ROM set name.
    void append(QStringView title, QStringView romSet);
    // Puts the games into the game list's order (the titles' order, see sortTitles); each set name
    // stays beside its title. Returns the order: the row each game came from.
    std::vector<qsizetype> sortByTitle();

    qsizetype size() const { return qsizetype(m_games.size()); }
    QStringView title(qsizetype row) const;
    QStringView romSet(qsizetype row) const;
    // Every title, in order (a copy).
    QStringList titles() const;

    // The rows whose title or set name holds the text, both compared folded (see
    // appendFoldedForFind), in list order. A text that folds to nothing matches every row.
    std::vector<qsizetype> find(QStringView text) const;
    // The titles of these rows, in their order.
    QStringList titlesOf(const std::vector<qsizetype> &rows) const;

private:
    // For each game its folded title, '\n', its folded set name, '\n'; game i begins at
    // starts[i], and the last entry is the end. A folded text has no '\n', so no match runs from
    // one game into the next or from a title into its set name.
    struct FoldedListing {
        std::string text;
        std::vector<quint32> starts;
    };
    // Where a game's title and set name stand in m_text.
    struct Game {
        TextSpan title;
        TextSpan romSet;
    };
    static FoldedListing foldListing(QStringView text, const std::vector<Game> &games);
    // The listing folded, made now if it is not made yet.
    const FoldedListing &folded() const;

    // Every title and set name, one after another in the order they were added: 45,000 games in
    // one allocation instead of 90,000. Sorting moves only the places in m_games.
    QString m_text;
    std::vector<Game> m_games;
    // The folded listing once made; while it is being made after a sort, the future that gives it.
    mutable std::shared_ptr<const FoldedListing> m_folded;
    mutable std::shared_future<std::shared_ptr<const FoldedListing>> m_pendingFold;
};

// The type-ahead of the game list: whether a title begins with the typed text, both without a
// leading quote mark and compared without regard to case.
bool beginsWithTyped(QStringView title, QStringView typed);
// The first row at or after from, going round to the top, whose title begins with the typed
// text; -1 when none does.
qsizetype findTypedTitle(const QStringList &titles, QStringView typed, qsizetype from);

} // namespace kivrel
