#pragma once

#include "catalogue/gamefilter.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

namespace kivrel {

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
    };

    // Which games of the catalogue the list shows before the find text narrows it.
    enum class Shown { All, Available };

    explicit GameModel(QObject *parent = nullptr);

    // Takes a newly read catalogue (in the list's order) and shows what of it the choice and the
    // find text keep, in one reset. With Shown::Available, present holds for each game whether
    // its set is present. The selection is kept: it describes the last selection until the next.
    void setListing(GameListing games, Shown shown, std::vector<bool> present = {});
    // Narrows what is shown to the games whose title or set name holds the text (folded, see
    // appendFoldedForFind). False, and nothing changes, when the text finds the same as before.
    bool setFindText(QStringView text);
    bool isFinding() const { return !m_findFolded.empty(); }

    const GameListing &listing() const { return m_listing; }
    Shown shown() const { return m_shown; }
    // How many games the current choice lists before the find text (the list's total).
    qsizetype listedCount() const { return m_listedCount; }
    qsizetype shownCount() const { return qsizetype(m_rows.size()); }
    // The catalogue row of a shown row.
    qsizetype gameAt(int row) const { return m_rows[std::size_t(row)]; }
    QStringView titleAt(int row) const;
    // The titles shown, in order.
    QStringList shownTitles() const;

    // Selects the game of a shown row: the set of the last catalogue line that carries exactly its
    // title. Nothing changes for a row that is not shown.
    bool selectRow(int row);
    const std::optional<SelectedGame> &selected() const { return m_selected; }

    // The first shown row at or after from, going round to the top, whose title begins with the
    // typed text (see beginsWithTyped); -1 when none does.
    int findTyped(QStringView typed, int from) const;

signals:
    // A selection was made (again, when the same game was selected once more).
    void gameSelected();

public:
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refilter();

    GameListing m_listing;
    Shown m_shown = Shown::All;
    std::vector<bool> m_present;
    qsizetype m_listedCount = 0;
    QString m_findText;
    std::string m_findFolded;
    std::vector<qsizetype> m_rows; // the catalogue rows shown, in order
    std::optional<SelectedGame> m_selected;
};

} // namespace kivrel
