#pragma once

#include "catalogue/catalogueline.h"
#include "platform/largearray.h"

#include <QByteArrayView>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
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
    GameListing() = default;
    // A copy shares the listing's text once it is sorted; before, it takes a copy of its own.
    GameListing(const GameListing &other);
    GameListing &operator=(const GameListing &other);
    GameListing(GameListing &&other) noexcept;
    GameListing &operator=(GameListing &&other) noexcept;
    ~GameListing() = default;

    // Room for this many games and bytes of text in all, when a reader knows about how many are
    // coming.
    void reserve(qsizetype games, qsizetype textBytes);
    // Adds a game at the end: its title exactly as listed and its ROM set name, as the catalogue
    // holds them (code page 437, a byte a character).
    void append(QByteArrayView title, QByteArrayView romSet);
    // The same from text; a character code page 437 has no byte for is kept as "?".
    void append(QStringView title, QStringView romSet);
    // Puts the games into the game list's order (the titles' order, see sortTitles); each set name
    // stays beside its title. Returns the order: the row each game came from.
    std::vector<qsizetype> sortByTitle();

    qsizetype size() const { return m_store ? qsizetype(m_store->titles.size()) : 0; }
    QString title(qsizetype row) const;
    QString romSet(qsizetype row) const;
    // The set name as the catalogue holds it (code page 437), for going through every row
    // without making a text of each.
    QByteArrayView romSetBytes(qsizetype row) const;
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
        LargeArray<char> text;
        std::vector<quint32> starts;
    };
    // Every title and set name, one after another in the order they were added, as the catalogue
    // holds them (code page 437: a byte a character, half the memory of text): 45,000 games in one
    // block instead of 90,000 allocations. Sorting moves only the places: where each game's title
    // and set name stand in the text.
    struct Store {
        LargeArray<char> text;
        LargeArray<TextSpan> titles;
        LargeArray<TextSpan> romSets;
    };
    static FoldedListing foldListing(const Store &store);
    // The store, this listing's own to change: the same while m_storeOwned holds, else a copy.
    Store &ownStore();
    // The listing folded, made now if it is not made yet.
    const FoldedListing &folded() const;

    // Who may change the store. While m_storeOwned holds, nothing but this listing has ever seen
    // it, and it is changed in place. Sorting ends that: from then on the folding (a task on
    // another thread) reads it, and so may copies of the listing, on any thread. A store that has
    // been shared is only ever read; a change is made to a copy. So no thread writes what another
    // may be reading, and nothing rests on an ordering beyond std::shared_ptr's own (the last
    // holder frees the store) and the future's (the folding is handed over through it). A copy of
    // an unsorted listing takes a store of its own.
    std::shared_ptr<Store> m_store;
    bool m_storeOwned = false;
    // The folded listing once made; while it is being made after a sort, the future that gives it
    // (a QtConcurrent task that reads the shared store, never changes it, and hands the folding
    // back through the future), and nothing otherwise.
    mutable std::shared_ptr<const FoldedListing> m_folded;
    mutable std::optional<QFuture<std::shared_ptr<const FoldedListing>>> m_pendingFold;
};

// The type-ahead of the game list: whether a title begins with the typed text, both without a
// leading quote mark and compared without regard to case.
bool beginsWithTyped(QStringView title, QStringView typed);
// The first row at or after from, going round to the top, whose title begins with the typed
// text; -1 when none does.
qsizetype findTypedTitle(const QStringList &titles, QStringView typed, qsizetype from);

} // namespace kivrel
