#include "catalogue/gamemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

GameModel::GameModel(QObject *parent) : QAbstractListModel(parent) {}

void GameModel::setListing(GameListing games, Shown shown, std::vector<bool> present)
{
    beginResetModel();
    m_listing = std::move(games);
    m_shown = shown;
    m_present = std::move(present);
    m_present.resize(std::size_t(m_listing.size()), false);
    refilter();
    endResetModel();
}

bool GameModel::setFindText(QStringView text)
{
    std::string folded = foldedForFind(text);
    if (folded == m_findFolded)
        return false;
    beginResetModel();
    m_findText = text.toString();
    m_findFolded = std::move(folded);
    refilter();
    endResetModel();
    return true;
}

void GameModel::refilter()
{
    // The find text narrows the whole catalogue in one search; the choice keeps the games it lists.
    std::vector<qsizetype> rows = m_listing.find(m_findText);
    if (m_shown == Shown::Available) {
        std::erase_if(rows, [this](qsizetype game) { return !m_present[std::size_t(game)]; });
        m_listedCount = qsizetype(std::count(m_present.begin(), m_present.end(), true));
    } else {
        m_listedCount = m_listing.size();
    }
    m_rows = std::move(rows);
}

QStringView GameModel::titleAt(int row) const
{
    return m_listing.titles()[gameAt(row)];
}

QStringList GameModel::shownTitles() const
{
    QStringList titles;
    titles.reserve(shownCount());
    for (const qsizetype game : m_rows)
        titles.append(m_listing.titles()[game]);
    return titles;
}

bool GameModel::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The catalogue is in the list's order, where identical titles stand together in file order:
    // the last of them is the last line that carries the title.
    const QStringList &titles = m_listing.titles();
    qsizetype game = gameAt(row);
    while (game + 1 < titles.size() && titles[game + 1] == titles[game])
        ++game;
    m_selected = SelectedGame{titles[game], m_listing.romSet(game).toString()};
    emit gameSelected();
    return true;
}

int GameModel::findTyped(QStringView typed, int from) const
{
    const int count = rowCount();
    if (count == 0)
        return -1;
    from = (from < 0 || from >= count) ? 0 : from;
    for (int n = 0; n < count; ++n) {
        const int row = (from + n) % count;
        if (beginsWithTyped(titleAt(row), typed))
            return row;
    }
    return -1;
}

int GameModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GameModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const qsizetype game = gameAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return m_listing.titles()[game];
    case RomSetRole: return m_listing.romSet(game).toString();
    default: return {};
    }
}

QHash<int, QByteArray> GameModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RomSetRole, "romSet");
    return names;
}

} // namespace kivrel
