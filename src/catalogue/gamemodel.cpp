#include "catalogue/gamemodel.h"

#include "catalogue/supportfiles.h"
#include "platform/codepage437.h"
#include "platform/workerpool.h"

#include <QSet>
#include <QtConcurrent>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Facts for fewer games than this are gathered at once: a worker would cost more than it saves.
constexpr qsizetype kGatherOnWorkerFrom = 4096;

} // namespace

GameModel::GameModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(&m_gatherWatcher, &QFutureWatcherBase::finished, this, &GameModel::takeGathered);
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_selectedRow = -1; });
}

GameModel::~GameModel()
{
    // What the worker holds is its own; it is only not left running past the model.
    m_gathering.waitForFinished();
}

void GameModel::setListing(GameListing games, Shown shown, std::vector<bool> present)
{
    beginResetModel();
    letGoOnWorker(std::exchange(m_listing, std::move(games)));
    ++m_listingNumber;
    m_shown = shown;
    m_present = std::move(present);
    m_present.resize(std::size_t(m_listing.size()), false);
    const bool gathered = regatherFacts();
    refilter();
    endResetModel();
    if (gathered)
        emit factsGathered();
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
    QString wanted = findTextOf(text);
    if (wanted.compare(m_findText, Qt::CaseInsensitive) == 0)
        return false;
    beginResetModel();
    m_findText = std::move(wanted);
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
    // The find text narrows the whole catalogue in one search; the choice and the filters keep the
    // games they list.
    std::vector<qsizetype> rows;
    qsizetype listed = 0;
    if (!m_filters.isAny() && !factsFitListing())
        return {}; // nothing is known of these games yet: the facts are on their way
    if (m_shown == Shown::All && m_filters.isAny()) {
        rows = m_listing.find(m_findText);
        listed = m_listing.size();
    } else {
        std::vector<qsizetype> kept = keptByFilters();
        if (m_shown != Shown::All)
            std::erase_if(kept, [this](qsizetype game) { return !keeps(game); });
        if (m_filters.runsSlowly)
            std::erase_if(kept, [this](qsizetype game) { return !runsSlowly(m_listing.romSet(game)); });
        listed = qsizetype(kept.size());
        if (m_findText.isEmpty()) {
            rows = std::move(kept);
        } else {
            // Both in the list's order: what both keep.
            const std::vector<qsizetype> found = m_listing.find(m_findText);
            std::set_intersection(found.begin(), found.end(), kept.begin(), kept.end(), std::back_inserter(rows));
        }
    }
    if (m_order != Order::Title && !m_players.isEmpty()) {
        // Played games first, by the order's measure; the rest keep the list's order.
        std::vector<std::pair<qsizetype, PlayerRecord>> keyed;
        keyed.reserve(rows.size());
        for (const qsizetype game : rows)
            keyed.emplace_back(game, m_players.value(m_listing.romSet(game)));
        const Order order = m_order;
        std::stable_sort(keyed.begin(), keyed.end(), [order](const auto &a, const auto &b) {
            if (order == Order::MostPlayed)
                return a.second.timesPlayed > b.second.timesPlayed;
            if (order == Order::Slowest) {
                const std::optional<PlaySpeed> &x = a.second.speed, &y = b.second.speed;
                return x && (!y || x->share < y->share);
            }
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
    letGoOnWorker(std::exchange(m_information, std::move(information)));
    const bool gathered = regatherFacts();
    if (gathered && !m_filters.isAny())
        reshow();
    else if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    if (gathered)
        emit factsGathered();
}

void GameModel::setCategories(std::shared_ptr<const CategoryFile> categories)
{
    m_categories = std::move(categories);
    if (!regatherFacts())
        return;
    if (!m_filters.category.isEmpty() || m_filters.hideMature)
        reshow();
    emit factsGathered();
}

bool GameModel::regatherFacts()
{
    // What an earlier gathering brings is out of date. It may hold the last copy of an earlier
    // information, which is let go of on a worker.
    letGoOnWorker(std::exchange(m_gathered, nullptr));
    if (m_listing.size() < kGatherOnWorkerFrom || (m_information.isEmpty() && !m_categories)) {
        takeFacts(gatherFacts(m_listing, m_information, m_categories.get(), m_listingNumber));
        return true;
    }
    // The worker reads its own copies (the catalogue's text and the information are shared, not
    // copied) and leaves what it gathers for the window's thread to take.
    auto gathered = std::make_shared<GatheredFacts>();
    m_gathered = gathered;
    m_gathering = QtConcurrent::run(&workerPool(), [gathered, listing = m_listing, information = m_information,
                                                    categories = m_categories, number = m_listingNumber] {
        *gathered = gatherFacts(listing, information, categories.get(), number);
    });
    // Told through the window's thread's events, never at once: not within a reset of the model.
    m_gatherWatcher.setFuture(m_gathering);
    return false;
}

void GameModel::takeGathered()
{
    if (!m_gathered || !m_gathering.isFinished())
        return; // already taken by waitForFacts, or the end of a gathering asked for before the last
    takeFacts(std::move(*std::exchange(m_gathered, nullptr)));
    if (!m_filters.isAny())
        reshow();
    emit factsGathered();
}

void GameModel::waitForFacts()
{
    if (!m_gathered)
        return;
    m_gathering.waitForFinished();
    takeGathered();
}

void GameModel::takeFacts(GatheredFacts gathered)
{
    m_choices = gathered.choices;
    m_factsListing = gathered.listing;
    // The facts point into the information they hold: the old ones are let go of with it.
    letGoOnWorker(std::exchange(m_facts, std::move(gathered)));
}

void GameModel::setFilters(const GameFilters &filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    reshow();
}

namespace {

// The first and last year a year as written stands for: "1980", "198?" (1980 to 1989), "19??";
// nothing for what is not a year.
std::pair<int, int> yearSpan(QStringView year)
{
    if (year.size() < 4)
        return {0, 0};
    int from = 0;
    int to = 0;
    for (int i = 0; i < 4; ++i) {
        const QChar c = year[i];
        if (c.isDigit() && from == to) {
            from = from * 10 + c.digitValue();
            to = from;
        } else if (c == u'?' && i >= 2) {
            from = from * 10;
            to = to * 10 + 9;
        } else {
            return {0, 0};
        }
    }
    return from >= 1900 && to < 10000 ? std::pair(from, to) : std::pair(0, 0);
}

// The texts sorted as the filters offer them: without regard to case, then by their exact text.
QStringList sortedChoices(const QSet<QString> &texts)
{
    QStringList sorted(texts.begin(), texts.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return sorted;
}

} // namespace

bool GameFilters::accepts(const GameInfo *info, const QString &gameCategory, bool isMature) const
{
    if (hideMature && isMature)
        return false;
    // A category lets through itself and, named by its genre, every category of that genre.
    if (!category.isEmpty() && gameCategory != category &&
        !(gameCategory.startsWith(category) && QStringView(gameCategory).sliced(category.size()).startsWith(u" / ")))
        return false;
    const bool byYear = yearFrom > 0 || yearTo > 0;
    if (players == 0 && control.isEmpty() && screen == Screen::Any && !byYear && manufacturer.isEmpty() &&
        status.isEmpty())
        return true;
    if (!info)
        return false; // nothing is known of the game
    if ((players > 0 && info->players != players) || (!control.isEmpty() && info->control != control) ||
        (!manufacturer.isEmpty() && info->manufacturer != manufacturer) ||
        (!status.isEmpty() && info->driverStatus != status))
        return false;
    if (screen != Screen::Any && info->orientation != (screen == Screen::Horizontal ? u"horizontal"_s : u"vertical"_s))
        return false;
    if (byYear) {
        const auto [from, to] = yearSpan(info->year);
        if (from == 0 || (yearFrom > 0 && from < yearFrom) || (yearTo > 0 && to > yearTo))
            return false;
    }
    return true;
}

GameModel::GatheredFacts GameModel::gatherFacts(const GameListing &listing, const QHash<QString, GameInfo> &information,
                                                const CategoryFile *categories, quint64 listingNumber)
{
    const qsizetype count = listing.size();
    GatheredFacts gathered;
    gathered.listing = listingNumber;
    gathered.information = information;
    gathered.facts.assign(std::size_t(count), Facts{});
    QSet<QString> controls;
    QSet<QString> manufacturers;
    QSet<QString> statuses;
    QSet<int> players;
    FilterChoices &choices = gathered.choices;
    // Without information or categories every game's facts are "not known": nothing to look up.
    const qsizetype lookedUp = categories || !information.isEmpty() ? count : 0;
    for (qsizetype game = 0; game < lookedUp; ++game) {
        Facts &facts = gathered.facts[std::size_t(game)];
        const QString &romSet = listing.romSet(game);
        if (categories) {
            facts.category = categories->categoryOf(romSet);
            facts.mature = facts.category >= 0 && categories->isMature(romSet);
        }
        const auto found = gathered.information.constFind(romSet);
        if (found == gathered.information.constEnd())
            continue;
        const GameInfo &info = *found;
        facts.info = &info;
        if (info.players > 0)
            players.insert(info.players);
        for (const auto &[text, into] :
             {std::pair{&info.control, &controls}, std::pair{&info.manufacturer, &manufacturers},
              std::pair{&info.driverStatus, &statuses}}) {
            if (!text->isEmpty())
                into->insert(*text);
        }
        const auto [from, to] = yearSpan(info.year);
        if (from > 0) {
            choices.firstYear = choices.firstYear == 0 ? from : std::min(choices.firstYear, from);
            choices.lastYear = std::max(choices.lastYear, to);
        }
    }
    choices.controls = sortedChoices(controls);
    choices.manufacturers = sortedChoices(manufacturers);
    choices.statuses = sortedChoices(statuses);
    choices.players = QList<int>(players.begin(), players.end());
    std::sort(choices.players.begin(), choices.players.end());
    if (categories)
        choices.categories = categories->categories();
    return gathered;
}

std::vector<qsizetype> GameModel::keptByFilters() const
{
    std::vector<qsizetype> kept;
    const QString none;
    for (std::size_t game = 0; game < m_facts.facts.size(); ++game) {
        const Facts &facts = m_facts.facts[game];
        const QString &category = facts.category < 0 ? none : m_choices.categories[facts.category];
        if (m_filters.accepts(facts.info, category, facts.mature))
            kept.push_back(qsizetype(game));
    }
    return kept;
}

void GameModel::setCheckResults(QHash<QString, SetCheck> results)
{
    letGoOnWorker(std::exchange(m_checks, std::move(results)));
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
    if (m_shown == Shown::Favourites || m_order != Order::Title || m_filters.runsSlowly) {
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

bool GameModel::runsSlowly(const QString &romSet) const
{
    const auto record = m_players.constFind(romSet);
    return record != m_players.constEnd() && record->speed && record->speed->share < kSlowShare;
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
    m_selectedRow = row;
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
    case Qt::DisplayRole: return m_listing.title(game);
    case Qt::AccessibleTextRole: return heardTitle(game);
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

QString GameModel::heardTitle(qsizetype game) const
{
    // What the marks beside the title show, in words: a screen reader hears the title, the
    // check's result and the favourite ("Galaga, Bad, favourite").
    const QString romSet = m_listing.romSet(game);
    const SetCheck *check = checkResult(romSet);
    const bool favourite = playerRecord(romSet).favourite;
    QString title = m_listing.title(game);
    if (check && favourite)
        return tr("%1, %2, favourite").arg(title, statusWord(check->status));
    if (check)
        return tr("%1, %2").arg(title, statusWord(check->status));
    if (favourite)
        return tr("%1, favourite").arg(title);
    return title;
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
