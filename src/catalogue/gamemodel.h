#pragma once

#include "catalogue/gamefilter.h"
#include "catalogue/gameinfo.h"
#include "catalogue/playerrecord.h"
#include "catalogue/romcheck.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kivrel {

class CategoryFile;

// What the filters let through, beside the "Show …" choice and the find text: each left at "Any"
// (its default) lets every game through; one that is set lets through only the games whose
// information says so, so a set Kivrel knows nothing of is not listed while a filter is set.
struct GameFilters {
    enum class Screen { Any, Horizontal, Vertical };
    int players = 0; // exactly this many players; 0: any
    QString control; // "joy8way", "trackball", …; empty: any
    Screen screen = Screen::Any;
    int yearFrom = 0;        // the first year; 0: no bound
    int yearTo = 0;          // the last year; 0: no bound
    QString manufacturer;    // empty: any
    QString status;          // the driver's status ("good", …); empty: any
    QString category;        // a category of catver.ini ("Maze / Collect") or its genre ("Maze"); empty: any
    bool hideMature = false; // leaves out the titles catver.ini marks as mature
    // Lets through only the games whose last measured speed was below kSlowShare of full speed
    // (the player's records, not the information, tell it).
    bool runsSlowly = false;

    bool isAny() const { return *this == GameFilters(); }
    // Whether they let through a game with this information (nothing: none is known), this
    // category of catver.ini (empty: none) and this mark.
    bool accepts(const GameInfo *info, const QString &gameCategory, bool mature) const;
    bool operator==(const GameFilters &) const = default;
};

// What the filters can choose among, from the information and catver.ini of the games held.
struct FilterChoices {
    QList<int> players;   // the player counts named, ascending
    QStringList controls; // sorted
    int firstYear = 0;    // the years named; 0 when none
    int lastYear = 0;
    QStringList manufacturers; // sorted
    QStringList statuses;      // sorted
    QStringList categories;    // catver.ini's, sorted; empty when it is not read
    bool operator==(const FilterChoices &) const = default;
};

// The game a selection found: its title exactly as listed and its ROM set.
struct SelectedGame {
    QString title;
    QString romSet;
};

// The one model of the games: the loaded catalogue (every game, in the game list's order), which
// of them are shown (all or those whose ROM set is present, narrowed by the find text), and the
// selected game. Views show it through Qt's item model; what else is known of a game is one more
// role here.
class GameModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        RomSetRole = Qt::UserRole + 1, // the set name, a QString
        CheckRole,                     // the ROM check's result: an int of RomStatus, or nothing
        FavouriteRole,                 // whether the player marked the game, a bool
        TimesPlayedRole,               // how often it was played, a qint64
        LastPlayedRole,                // when its last play began, a QDateTime (invalid: never)
    };

    // Which games of the catalogue the list shows before the find text narrows it: all, those
    // whose set is present, those the ROM check found Good, the player's favourites.
    enum class Shown { All, Available, Working, Favourites };
    // The order of what is shown: the list's order of titles, most played first, last played
    // first, slowest first by the last speed measured (games never played, or never measured,
    // after the others, in the list's order).
    enum class Order { Title, MostPlayed, LastPlayed, Slowest };

    explicit GameModel(QObject *parent = nullptr);
    ~GameModel() override;
    GameModel(const GameModel &) = delete;
    GameModel &operator=(const GameModel &) = delete;

    // Takes a newly read catalogue (in the list's order) and shows what of it the choice and the
    // find text keep, in one reset. With Shown::Available, present holds for each game whether
    // its set is present. The selection is kept: it describes the last selection until the next.
    void setListing(GameListing games, Shown shown, std::vector<bool> present = {});
    // Shows another choice of the games held (present as for setListing), in one reset, as
    // setListing does.
    void setShown(Shown shown, std::vector<bool> present = {});
    // Narrows what is shown to the games whose title or set name holds the text (see
    // GameListing::find). False, and nothing changes, when the text finds the same as before.
    bool setFindText(QStringView text);
    bool isFinding() const { return !m_findText.isEmpty(); }
    // Narrows what is shown to the games the filters let through, in one reset.
    void setFilters(const GameFilters &filters);
    const GameFilters &filters() const { return m_filters; }
    // What the filters offer, as last gathered (see factsGathered).
    const FilterChoices &filterChoices() const { return m_choices; }
    // Whether what the filters look at is still being gathered on a worker (see factsGathered);
    // waitForFacts waits for it and takes it in at once.
    bool isGatheringFacts() const { return m_gathered != nullptr; }
    void waitForFacts();
    // Each set's category, from catver.ini; nothing: none is known.
    void setCategories(std::shared_ptr<const CategoryFile> categories);
    void setOrder(Order order);
    Order order() const { return m_order; }

    // What Kivrel knows of the sets, by set name: the emulator's information, the ROM check's
    // results, the player's records. Each replaces what was known before.
    void setInformation(QHash<QString, GameInfo> information);
    void setCheckResults(QHash<QString, SetCheck> results);
    void setPlayerRecords(QHash<QString, PlayerRecord> records);
    // One set's record changed (a favourite marked, a play counted).
    void setPlayerRecord(const QString &romSet, const PlayerRecord &record);
    const GameInfo *information(const QString &romSet) const;
    const QHash<QString, GameInfo> &allInformation() const { return m_information; }
    const SetCheck *checkResult(const QString &romSet) const;
    PlayerRecord playerRecord(const QString &romSet) const;
    // Whether the set's last measured speed was below kSlowShare of full speed.
    bool runsSlowly(const QString &romSet) const;
    bool hasInformation() const { return !m_information.isEmpty(); }
    bool hasCheckResults() const { return !m_checks.isEmpty(); }
    const QHash<QString, PlayerRecord> &playerRecords() const { return m_players; }

    const GameListing &listing() const { return m_listing; }
    Shown shown() const { return m_shown; }
    // How many games the current choice lists before the find text (the list's total).
    qsizetype listedCount() const { return m_listedCount; }
    qsizetype shownCount() const { return qsizetype(m_rows.size()); }
    // The catalogue row of a shown row.
    qsizetype gameAt(int row) const { return m_rows[std::size_t(row)]; }
    QString titleAt(int row) const;
    // The titles shown, in order.
    QStringList shownTitles() const;

    // Selects the game of a shown row: the set of the last catalogue line that carries exactly its
    // title. Nothing changes for a row that is not shown.
    bool selectRow(int row);
    const std::optional<SelectedGame> &selected() const { return m_selected; }
    // The shown row selected last; -1 once what is shown changed since (a reset), or before any
    // selection. The game selected stays selected meanwhile.
    int selectedRow() const { return m_selectedRow; }

    // The first shown row at or after from, going round to the top, whose title begins with the
    // typed text (see beginsWithTyped); -1 when none does.
    int findTyped(QStringView typed, int from) const;

signals:
    // A selection was made (again, when the same game was selected once more).
    void gameSelected();
    // What the filters look at and offer was gathered anew for another catalogue, information or
    // categories: the choices may differ and, with a filter set, what is listed. A large catalogue
    // with information or categories is gathered on a worker and this comes later; while it is
    // gathered for another catalogue than the one held, a filter that is set lists nothing.
    void factsGathered();

public:
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A game's title with its marks in words, as a screen reader hears its row.
    QString heardTitle(qsizetype game) const;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refilter();
    // The rows the choice, the find text and the order give, and how many games the choice keeps.
    std::pair<std::vector<qsizetype>, qsizetype> filtered() const;
    // Shows again what the choice and the find text keep: in one reset, or, when the rows are the
    // same, as a change of what they show.
    void reshow();
    bool keeps(qsizetype game) const;
    // What the filters look at of a game: its information and its category of catver.ini.
    struct Facts {
        const GameInfo *info = nullptr; // in GatheredFacts::information; nothing when none is known
        qsizetype category = -1;        // in the choices' categories; -1: none
        bool mature = false;
    };
    // What the filters look at of each game, in the catalogue's order, and the choices they offer.
    struct GatheredFacts {
        QHash<QString, GameInfo> information; // a copy (shared) that the facts point into
        std::vector<Facts> facts;
        FilterChoices choices;
        quint64 listing = 0; // the catalogue they were gathered for (m_listingNumber)
    };
    static GatheredFacts gatherFacts(const GameListing &listing, const QHash<QString, GameInfo> &information,
                                     const CategoryFile *categories, quint64 listingNumber);
    // Gathers the facts again, whenever the catalogue, the information or the categories change:
    // at once when that is quick (true), else on a worker, and takes them in when they come.
    bool regatherFacts();
    // Takes in what the last gathering on a worker gathered, once it has ended.
    void takeGathered();
    void takeFacts(GatheredFacts gathered);
    // Whether the facts held are those of the catalogue held (only then can a filter use them).
    bool factsFitListing() const { return m_factsListing == m_listingNumber; }
    // The games the filters let through, in the list's order (all of them when every filter is
    // "Any").
    std::vector<qsizetype> keptByFilters() const;

    GameListing m_listing;
    Shown m_shown = Shown::All;
    Order m_order = Order::Title;
    QHash<QString, GameInfo> m_information;
    QHash<QString, SetCheck> m_checks;
    QHash<QString, PlayerRecord> m_players;
    std::vector<bool> m_present;
    GameFilters m_filters;
    FilterChoices m_choices;
    GatheredFacts m_facts;
    quint64 m_listingNumber = 0; // counts the catalogues taken
    quint64 m_factsListing = 0;  // the catalogue the facts held were gathered for
    // The gathering on a worker and where it puts what it gathers; nothing when none is awaited.
    QFuture<void> m_gathering;
    QFutureWatcher<void> m_gatherWatcher;
    std::shared_ptr<GatheredFacts> m_gathered;
    std::shared_ptr<const CategoryFile> m_categories;
    qsizetype m_listedCount = 0;
    QString m_findText;            // as finding looks for it (see findTextOf)
    std::vector<qsizetype> m_rows; // the catalogue rows shown, in order
    std::optional<SelectedGame> m_selected;
    int m_selectedRow = -1;
};

} // namespace kivrel
