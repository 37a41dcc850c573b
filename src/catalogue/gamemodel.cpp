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

void GameModel::setShown(Shown shown, std::vector<bool> present)
{
    beginResetModel();
    m_shown = shown;
    if (shown == Shown::Available) {
        m_present = std::move(present);
        m_present.resize(std::size_t(m_listing.size()), false);
    }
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

bool GameModel::keeps(qsizetype game) const
{
    switch (m_shown) {
    case Shown::All: return true;
    case Shown::Available: return m_present[std::size_t(game)];
    case Shown::Working: {
        const auto check = m_checks.constFind(m_listing.romSet(game));
        return check != m_checks.constEnd() && check->status == RomStatus::Good;
    }
    case Shown::Favourites: {
        const auto record = m_players.constFind(m_listing.romSet(game));
        return record != m_players.constEnd() && record->favourite;
    }
    }
    return true;
}

void GameModel::refilter()
{
    auto [rows, listed] = filtered();
    m_rows = std::move(rows);
    m_listedCount = listed;
}

std::pair<std::vector<qsizetype>, qsizetype> GameModel::filtered() const
{
    // The find text narrows the whole catalogue in one search; the choice keeps the games it lists.
    std::vector<qsizetype> rows = m_listing.find(m_findText);
    qsizetype listed = 0;
    if (m_shown == Shown::All) {
        listed = m_listing.size();
    } else {
        std::erase_if(rows, [this](qsizetype game) { return !keeps(game); });
        for (qsizetype game = 0; game < m_listing.size(); ++game)
            listed += keeps(game) ? 1 : 0;
    }
    if (m_order != Order::Title && !m_players.isEmpty()) {
        // Played games first, by the order's measure; the rest keep the list's order.
        std::vector<std::pair<qsizetype, PlayerRecord>> keyed;
        keyed.reserve(rows.size());
        for (const qsizetype game : rows)
            keyed.emplace_back(game, m_players.value(m_listing.romSet(game)));
        const bool mostPlayed = m_order == Order::MostPlayed;
        std::stable_sort(keyed.begin(), keyed.end(), [mostPlayed](const auto &a, const auto &b) {
            if (mostPlayed)
                return a.second.timesPlayed > b.second.timesPlayed;
            const QDateTime &x = a.second.lastPlayed, &y = b.second.lastPlayed;
            return x.isValid() && (!y.isValid() || x > y);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            rows[i] = keyed[i].first;
    }
    return {std::move(rows), listed};
}

void GameModel::reshow()
{
    auto [rows, listed] = filtered();
    m_listedCount = listed;
    if (rows == m_rows) {
        // The same rows: only what they show may have changed (a mark, a count). The views keep
        // their place and selection, and a list of 45,000 is not laid out again.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void GameModel::setOrder(Order order)
{
    if (order == m_order)
        return;
    m_order = order;
    reshow();
}

void GameModel::setInformation(QHash<QString, GameInfo> information)
{
    m_information = std::move(information);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

void GameModel::setCheckResults(QHash<QString, SetCheck> results)
{
    m_checks = std::move(results);
    if (m_shown == Shown::Working)
        reshow();
    else if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {CheckRole});
}

void GameModel::setPlayerRecords(QHash<QString, PlayerRecord> records)
{
    m_players = std::move(records);
    reshow();
}

void GameModel::setPlayerRecord(const QString &romSet, const PlayerRecord &record)
{
    if (record == PlayerRecord())
        m_players.remove(romSet);
    else
        m_players.insert(romSet, record);
    if (m_shown == Shown::Favourites || m_order != Order::Title) {
        reshow();
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (m_listing.romSet(gameAt(row)) == romSet)
            emit dataChanged(index(row), index(row), {FavouriteRole, TimesPlayedRole, LastPlayedRole});
    }
}

const GameInfo *GameModel::information(const QString &romSet) const
{
    const auto found = m_information.constFind(romSet);
    return found == m_information.constEnd() ? nullptr : &*found;
}

const SetCheck *GameModel::checkResult(const QString &romSet) const
{
    const auto found = m_checks.constFind(romSet);
    return found == m_checks.constEnd() ? nullptr : &*found;
}

PlayerRecord GameModel::playerRecord(const QString &romSet) const
{
    return m_players.value(romSet);
}

QString GameModel::titleAt(int row) const
{
    return m_listing.title(gameAt(row));
}

QStringList GameModel::shownTitles() const
{
    QStringList titles;
    titles.reserve(shownCount());
    for (const qsizetype game : m_rows)
        titles.append(m_listing.title(game));
    return titles;
}

bool GameModel::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The catalogue is in the list's order, where identical titles stand together in file order:
    // the last of them is the last line that carries the title.
    qsizetype game = gameAt(row);
    while (game + 1 < m_listing.size() && m_listing.title(game + 1) == m_listing.title(game))
        ++game;
    m_selected = SelectedGame{m_listing.title(game), m_listing.romSet(game)};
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
    case Qt::AccessibleTextRole: return m_listing.title(game);
    case RomSetRole: return m_listing.romSet(game);
    case CheckRole: {
        const SetCheck *check = checkResult(m_listing.romSet(game));
        return check ? QVariant(int(check->status)) : QVariant();
    }
    case FavouriteRole: return playerRecord(m_listing.romSet(game)).favourite;
    case TimesPlayedRole: return playerRecord(m_listing.romSet(game)).timesPlayed;
    case LastPlayedRole: return playerRecord(m_listing.romSet(game)).lastPlayed;
    default: return {};
    }
}

QHash<int, QByteArray> GameModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RomSetRole, "romSet");
    names.insert(CheckRole, "check");
    names.insert(FavouriteRole, "favourite");
    names.insert(TimesPlayedRole, "timesPlayed");
    names.insert(LastPlayedRole, "lastPlayed");
    return names;
}

} // namespace kivrel
