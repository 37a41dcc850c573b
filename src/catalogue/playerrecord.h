#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>

namespace kivrel {

// A player's own record of a set.
struct PlayerRecord {
    bool favourite = false;
    qint64 timesPlayed = 0;
    qint64 totalSeconds = 0;
    QDateTime lastPlayed; // when the last play began (UTC); invalid when never played

    bool operator==(const PlayerRecord &) const = default;
};

// The records of each emulator path: the path, then each set's record.
using RecordsByPath = QHash<QString, QHash<QString, PlayerRecord>>;

} // namespace kivrel
