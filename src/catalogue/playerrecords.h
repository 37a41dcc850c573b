#pragma once

#include "catalogue/builds.h"
#include "catalogue/gamemodel.h"
#include "catalogue/playerrecord.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kivrel {

class DatabaseThread;
class PlayerStore;
class WindowSettings;

// The player's own records of a collection: the favourites, the plays, the build chosen for a set
// with "Run with" (its pin), the list's order and "Export My Games…". They are kept in the player's
// store by the emulator's host path and the set (a set's records made with any build of the
// collection, or with one removed since, are one record) and shown in the game model; the order is
// kept in Kivrel-window.ini. A change holds for the session even when the store cannot keep it
// (the store says so).
class PlayerRecords final : public QObject {
    Q_OBJECT

public:
    // games: where the records are shown; builds: the collection's builds, the default first, as
    // their owner holds them; settings: the file the order is kept in and the builds removed are
    // named in; database: the player's store, opened on first use.
    PlayerRecords(GameModel &games, const std::vector<Build> &builds, WindowSettings &settings,
                  std::function<DatabaseThread &()> database, QObject *parent = nullptr);

    // Reads the records of the collection's sets, and the pins, into the model (recordsChanged
    // when they are in). Nothing without an emulator.
    void load();

    // ---- favourites
    // Marks or unmarks a set (marked with the default build; unmarked with every build).
    void markFavourite(const QString &romSet, bool favourite);
    bool isFavourite(const QString &romSet) const;

    // ---- plays
    // One play of a set, made with an emulator (its host path), counted in the store and the model.
    // With how fast it ran, when the emulator said it: the set's speed from then on.
    void recordPlay(const QString &romSet, const QString &emulator, const QDateTime &started, qint64 seconds,
                    const std::optional<PlaySpeed> &speed = std::nullopt);

    // ---- the DOSBox settings of a set, for one build (its host path)
    // As the player gave them; the default (cycles max, core auto, the emulator's frameskip) when none.
    DosBoxTuning tuning(const QString &romSet, const QString &emulator) const;
    bool hasOwnTuning(const QString &romSet, const QString &emulator) const;
    // Gives a set its own settings for a build (kept for the next start); the default lets go of them.
    void setTuning(const QString &romSet, const QString &emulator, const DosBoxTuning &tuning);

    // ---- pins: the build a set runs with, chosen by the player
    // The build pinned (its place in the list); -1 when none, or when it is not on the list.
    qsizetype pinnedBuild(const QString &romSet) const;
    // The pinned build's host path; empty when none.
    QString pinnedPath(const QString &romSet) const;
    // Pins a set to a build (kept for the next start); -1 lets go of the pin.
    void pinBuild(const QString &romSet, qsizetype build);
    // A build (its host path) is removed: the sets pinned to it run with the build the check
    // chooses again.
    void letGoOfBuild(const QString &hostPath);

    // ---- the list's order
    GameModel::Order order() const { return m_games.order(); }
    // Orders the list, and keeps the order for the next start (a choice that cannot be kept is only
    // lost for the next start).
    void setOrder(GameModel::Order order);
    // The list's order as kept (by title when none is).
    void restoreOrder();

    // ---- "Export My Games…"
    // The CSV file's lines: a heading, then each set with a record in set-name order, its title
    // as the listing has it (without its quotes), whether it is a favourite, its plays, their
    // seconds, the last (UTC), how many options it has of its own (by set name in lower case) and
    // the share of full speed it ran at last ("97%"; empty: not measured).
    QStringList myGamesCsv(const QHash<QString, int> &ownOptions) const;

signals:
    // What the list shows may follow (a favourite marked, the records read).
    void listedChanged();
    // A set's record or pin changed: its details may read otherwise.
    void recordsChanged();
    // The list's order changed.
    void orderChanged();

private:
    QString emulator() const;
    // The host paths whose records count: every build's, and those of builds removed.
    QStringList recordPaths() const;
    qsizetype buildOf(const QString &hostPath) const;

    // The player's store: every call of it is here. Its verbs run on the database's thread; the
    // records it reads come back through recordsRead.
    PlayerStore *store();
    void readStored(const QStringList &paths); // the default build's path first
    void recordsRead(const QStringList &paths, const RecordsByPath &byPath, const QHash<QString, QString> &pins,
                     const TuningsByPath &tunings);
    void storeFavourite(const QStringList &paths, const QString &romSet, bool favourite);
    void storePlay(const QString &emulator, const QString &romSet, const QDateTime &started, qint64 seconds,
                   const std::optional<PlaySpeed> &speed);
    void storeTuning(const QString &emulator, const QString &romSet, const DosBoxTuning &tuning);
    void storePins(const QHash<QString, QString> &pins); // set: host path, empty to let go

    GameModel &m_games;
    const std::vector<Build> &m_builds;
    WindowSettings &m_settings;
    std::function<DatabaseThread &()> m_database;
    PlayerStore *m_store = nullptr; // once reached
    QHash<QString, QString> m_pins; // set name: the build's host path
    QSet<QString> m_pinsChanged;    // the sets pinned or let go in this session
    TuningsByPath m_tunings;        // host path: set name: its own DOSBox settings
    QSet<QString> m_tuningsChanged; // host path and set name, given or let go in this session
};

// A title as the listing writes it, without the quotes around it.
QString unquotedTitle(const QString &title);

} // namespace kivrel
