/*
 * Keeps what the player has done with each set: favourites, plays, DOSBox settings and pinned
 * builds, along with the list's order. Favourites and plays live in the game model, settings and
 * pins in hashes here, and the order in the model and the window settings. A change to a set takes
 * effect in memory at once and is also queued to the player's store, whose result is not waited
 * for. load() queues a reading, and recordsRead() later takes in the answer, joining the records
 * of several emulator paths into one per set. Settings and pins changed here meanwhile are
 * remembered by key, so that an older reading cannot undo them.
 */
#include "catalogue/playerrecords.h"

#include "catalogue/databasethread.h"
#include "catalogue/windowsettings.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A field as CSV needs it: a text that a spreadsheet would read as a formula (one beginning with
// "=", "+", "-" or "@", or with a tab or CR before such a character) behind an apostrophe, which
// makes it text; then quoted, with its quotes doubled, when it holds a comma, a quote or a line
// end.
QString csvField(const QString &field)
{
    // The apostrophe goes on before the quoting, so it ends up inside the quotes: =A1,"x" becomes
    // '=A1,"x" and then "'=A1,""x""".
    static const QString formulaStarts = u"=+-@\t\r"_s;
    QString text = !field.isEmpty() && formulaStarts.contains(field.front()) ? u'\'' + field : field;
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // Doubled before the enclosing quotes are added, or those would be doubled too.
    text.replace(u"\""_s, u"\"\""_s);
    return u'"' + text + u'"';
}

} // namespace

// Takes off one enclosing pair of quotes and leaves quotes further in alone. The size check keeps
// a title that is a single quote character from counting as both ends of a pair.
QString unquotedTitle(const QString &title)
{
    if (title.size() >= 2 && title.startsWith(u'"') && title.endsWith(u'"'))
        return title.sliced(1, title.size() - 2);
    return title;
}

PlayerRecords::PlayerRecords(GameModel &games, const std::vector<Build> &builds, WindowSettings &settings,
                             std::function<DatabaseThread &()> database, QObject *parent)
    : QObject(parent), m_games(games), m_builds(builds), m_settings(settings), m_database(std::move(database))
{
}

// The first build's path, under which new favourites are stored and by which recordsRead()
// recognises its answer. Empty without builds, and then load() and markFavourite() do nothing.
QString PlayerRecords::emulator() const
{
    return m_builds.empty() ? QString() : m_builds.front().hostPath();
}

// Each path a set's records may be stored under, once: the builds' in their order, then those of
// retired builds, whose plays and favourites still count.
QStringList PlayerRecords::recordPaths() const
{
    QStringList paths;
    for (const Build &build : m_builds) {
        if (const QString path = build.hostPath(); !path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    for (const QString &path : m_settings.retiredBuilds()) {
        if (!paths.contains(path))
            paths.append(path);
    }
    return paths;
}

qsizetype PlayerRecords::buildOf(const QString &hostPath) const
{
    // An unpinned set arrives here with an empty path, which must not match a build that has no
    // path itself.
    if (hostPath.isEmpty())
        return -1;
    const auto found = std::find_if(m_builds.begin(), m_builds.end(),
                                    [&hostPath](const Build &build) { return build.hostPath() == hostPath; });
    return found == m_builds.end() ? -1 : found - m_builds.begin();
}

void PlayerRecords::load()
{
    const QString emulator = this->emulator();
    if (emulator.isEmpty())
        return;
    QStringList paths = recordPaths();
    // The emulator has to come first: recordsRead() compares the first path with emulator() and
    // drops the answer when they differ.
    paths.removeAll(emulator);
    paths.prepend(emulator);
    readStored(paths);
}

// ---- favourites ----------------------------------------------------------------------------------

void PlayerRecords::markFavourite(const QString &romSet, bool favourite)
{
    const QString emulator = this->emulator();
    if (emulator.isEmpty())
        return; // no emulator, no list
    // A mark is stored under the first build's path only, but taking it off goes to every path,
    // since the next reading joins the records of them all. With paths A and B, marking writes A,
    // unmarking writes A and B.
    storeFavourite(favourite ? QStringList{emulator} : recordPaths(), romSet, favourite);
    // The whole record is fetched, changed and set again, so that the set's plays and speed are
    // kept.
    PlayerRecord record = m_games.playerRecord(romSet);
    record.favourite = favourite;
    m_games.setPlayerRecord(romSet, record);
    emit listedChanged();
    emit recordsChanged();
}

bool PlayerRecords::isFavourite(const QString &romSet) const
{
    return m_games.playerRecord(romSet).favourite;
}

// ---- plays ---------------------------------------------------------------------------------------

void PlayerRecords::recordPlay(const QString &romSet, const QString &emulator, const QDateTime &started, qint64 seconds,
                               const std::optional<PlaySpeed> &speed)
{
    // Queued ahead of the path check below, so a play is handed to the store even when the model
    // does not count it.
    storePlay(emulator, romSet, started, seconds, speed);
    // The model holds the records of the builds and of those removed since (a build removed while
    // its game ran among them); a play made with another emulator altogether is not its own.
    if (emulator.isEmpty() || !recordPaths().contains(emulator))
        return;
    // Counted here as the store counts it, whether or not the file could keep it now.
    PlayerRecord record = m_games.playerRecord(romSet);
    ++record.timesPlayed;
    record.totalSeconds += seconds;
    // Only ever moves forward: a play begun at 10:00 but recorded after one begun at 11:00 adds to
    // the totals and leaves 11:00 standing.
    if (!record.lastPlayed.isValid() || record.lastPlayed < started)
        record.lastPlayed = started;
    // A play without a measurement leaves the held speed alone, and an older measurement does not
    // replace a newer one; at equal times the one recorded last wins.
    if (speed && (!record.speed || record.speed->measured <= speed->measured))
        record.speed = speed;
    m_games.setPlayerRecord(romSet, record);
    emit recordsChanged();
}

// ---- the DOSBox settings -------------------------------------------------------------------------

namespace {

// The line end keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would give
// the same key.
QString tuningKey(const QString &emulator, const QString &romSet)
{
    return emulator + u'\n' + romSet;
}

} // namespace

// A default-constructed tuning when the set has none of its own; hasOwnTuning() tells the two
// cases apart.
DosBoxTuning PlayerRecords::tuning(const QString &romSet, const QString &emulator) const
{
    return m_tunings.value(emulator).value(romSet);
}

bool PlayerRecords::hasOwnTuning(const QString &romSet, const QString &emulator) const
{
    return m_tunings.value(emulator).contains(romSet);
}

void PlayerRecords::setTuning(const QString &romSet, const QString &emulator, const DosBoxTuning &tuning)
{
    if (emulator.isEmpty() || romSet.isEmpty() || this->tuning(romSet, emulator) == tuning)
        return;
    // Noted for a reading that may still be on its way: recordsRead() skips this key, also when
    // the setting is being removed.
    m_tuningsChanged.insert(tuningKey(emulator, romSet));
    // Default settings are held as no entry at all, so hasOwnTuning() turns false, and an
    // emulator's inner hash goes with its last entry. The store is still told below, so that what
    // it kept is replaced.
    if (tuning.isDefault()) {
        auto path = m_tunings.find(emulator);
        if (path != m_tunings.end()) {
            path->remove(romSet);
            if (path->isEmpty())
                m_tunings.erase(path);
        }
    } else {
        m_tunings[emulator].insert(romSet, tuning);
    }
    storeTuning(emulator, romSet, tuning);
    emit recordsChanged();
}

// ---- pins ----------------------------------------------------------------------------------------

qsizetype PlayerRecords::pinnedBuild(const QString &romSet) const
{
    // Pins are kept as paths, not positions, so they hold when the builds change order. -1 when
    // the set has no pin or no build has the pinned path.
    return buildOf(pinnedPath(romSet));
}

QString PlayerRecords::pinnedPath(const QString &romSet) const
{
    return m_pins.value(romSet);
}

// An index outside the builds, such as -1, or 2 when there are two, takes the pin off; the store
// is then sent an empty path.
void PlayerRecords::pinBuild(const QString &romSet, qsizetype build)
{
    m_pinsChanged.insert(romSet);
    const QString path =
        build >= 0 && std::size_t(build) < m_builds.size() ? m_builds[std::size_t(build)].hostPath() : QString();
    if (path.isEmpty())
        m_pins.remove(romSet);
    else
        m_pins.insert(romSet, path);
    storePins({{romSet, path}});
    emit recordsChanged();
}

void PlayerRecords::letGoOfBuild(const QString &hostPath)
{
    QHash<QString, QString> unpinned;
    for (auto it = m_pins.begin(); it != m_pins.end();) {
        if (it.value() == hostPath) {
            unpinned.insert(it.key(), QString());
            // erase() already gives the next entry, so the loop steps on only in the other branch.
            it = m_pins.erase(it);
        } else {
            ++it;
        }
    }
    if (!unpinned.isEmpty())
        storePins(unpinned);
}

// ---- the list's order ----------------------------------------------------------------------------

void PlayerRecords::setOrder(GameModel::Order order)
{
    // Compared before the model is set, as afterwards the two would be equal. The settings are
    // written either way.
    const bool changed = order != m_games.order();
    m_games.setOrder(order);
    m_settings.setOrder(order);
    if (changed)
        emit orderChanged();
}

void PlayerRecords::restoreOrder()
{
    const GameModel::Order kept = m_settings.order().value_or(GameModel::Order::Title);
    if (kept == m_games.order())
        return;
    m_games.setOrder(kept);
    emit orderChanged();
}

// ---- "Export My Games…" --------------------------------------------------------------------------

QStringList PlayerRecords::myGamesCsv(const QHash<QString, int> &ownOptions) const
{
    const QHash<QString, PlayerRecord> &records = m_games.playerRecords();
    const GameListing &listing = m_games.listing();
    QHash<QString, QString> titles;
    titles.reserve(records.size());
    // A set listed more than once takes the title of its first row; a set with a record but no row
    // gets an empty title.
    for (qsizetype game = 0; game < listing.size(); ++game) {
        const QString set = listing.romSet(game);
        if (records.contains(set) && !titles.contains(set))
            titles.insert(set, unquotedTitle(listing.title(game)));
    }
    QStringList sets = records.keys();
    // A hash has no fixed order; sorting gives the same records the same lines in every export.
    std::sort(sets.begin(), sets.end());
    QStringList lines{u"set,title,favourite,times played,total seconds,last played,own options,speed"_s};
    for (const QString &set : sets) {
        const PlayerRecord &r = records[set];
        // Only the set and title are free text and need csvField(). The counts of own options are
        // looked up by lower-case set name, 0 when absent. A speed share of 0.987 is written as
        // 99%.
        lines.append(QStringList{csvField(set), csvField(titles.value(set)), r.favourite ? u"yes"_s : u"no"_s,
                                 QString::number(r.timesPlayed), QString::number(r.totalSeconds),
                                 r.lastPlayed.isValid() ? r.lastPlayed.toUTC().toString(Qt::ISODate) : QString(),
                                 QString::number(ownOptions.value(set.toLower())),
                                 r.speed ? QString::number(std::llround(r.speed->share * 100)) + u'%' : QString()}
                         .join(u','));
    }
    return lines;
}

// ---- the player's store --------------------------------------------------------------------------

PlayerStore *PlayerRecords::store()
{
    // The database is asked for at first need. Connecting only then, once, keeps a single reading
    // from reaching recordsRead() twice.
    if (!m_store) {
        m_store = m_database().player();
        connect(m_store, &PlayerStore::recordsLoaded, this, &PlayerRecords::recordsRead);
    }
    return m_store;
}

void PlayerRecords::readStored(const QStringList &paths)
{
    PlayerStore *player = store();
    // Queued, so the call returns before anything is read. Calls queued from one thread to the
    // same store run in order, so a change made before load() is written before the reading. The
    // lambda holds copies, as it outlives this call.
    QMetaObject::invokeMethod(
        player, [player, paths] { player->loadRecords(paths); }, Qt::QueuedConnection);
}

void PlayerRecords::recordsRead(const QStringList &paths, const RecordsByPath &byPath,
                                const QHash<QString, QString> &pins, const TuningsByPath &tunings)
{
    if (paths.isEmpty() || paths.first() != emulator())
        return; // asked for another emulator: its own reading follows
    // Settings given or let go of since the reading was asked for hold over what was read.
    for (auto path = tunings.begin(); path != tunings.end(); ++path) {
        // Merged entry by entry, so settings already held for other sets stay.
        for (auto it = path->begin(); it != path->end(); ++it) {
            if (!m_tuningsChanged.contains(tuningKey(path.key(), it.key())))
                m_tunings[path.key()].insert(it.key(), it.value());
        }
    }
    // A set's records made with any build (or with one removed since) are one record.
    QHash<QString, PlayerRecord> records = byPath.value(paths.first());
    // Starts from the first path's records and folds each further path in; a set known only to a
    // later path is joined with a blank record.
    for (const QString &path : paths.sliced(1)) {
        const QHash<QString, PlayerRecord> more = byPath.value(path);
        for (auto it = more.begin(); it != more.end(); ++it)
            records[it.key()] = joinedRecords(records.value(it.key()), it.value());
    }
    // A choice made since the reading was asked for holds over what was read.
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        // This covers pins taken off as well: the set has no entry in m_pins then, but its name in
        // m_pinsChanged keeps the stored pin from coming back.
        if (!m_pinsChanged.contains(it.key()))
            m_pins.insert(it.key(), it.value());
    }
    m_games.setPlayerRecords(std::move(records));
    emit listedChanged();
    emit recordsChanged();
}

void PlayerRecords::storeFavourite(const QStringList &paths, const QString &romSet, bool favourite)
{
    PlayerStore *player = store();
    QMetaObject::invokeMethod(
        player,
        [player, paths, romSet, favourite] {
            for (const QString &path : paths)
                player->markFavourite(path, romSet, favourite);
        },
        Qt::QueuedConnection);
}

void PlayerRecords::storePlay(const QString &emulator, const QString &romSet, const QDateTime &started, qint64 seconds,
                              const std::optional<PlaySpeed> &speed)
{
    PlayerStore *player = store();
    QMetaObject::invokeMethod(
        player,
        [player, emulator, romSet, started, seconds, speed] {
            player->recordPlay(emulator, romSet, started, seconds, speed);
        },
        Qt::QueuedConnection);
}

void PlayerRecords::storeTuning(const QString &emulator, const QString &romSet, const DosBoxTuning &tuning)
{
    PlayerStore *player = store();
    QMetaObject::invokeMethod(
        player, [player, emulator, romSet, tuning] { player->setTuning(emulator, romSet, tuning); },
        Qt::QueuedConnection);
}

void PlayerRecords::storePins(const QHash<QString, QString> &pins)
{
    PlayerStore *player = store();
    QMetaObject::invokeMethod(
        player,
        [player, pins] {
            // An empty path stands for a pin taken off, as pinBuild() and letGoOfBuild() send it.
            for (auto it = pins.begin(); it != pins.end(); ++it)
                player->pinBuild(it.key(), it.value());
        },
        Qt::QueuedConnection);
}

} // namespace kivrel
