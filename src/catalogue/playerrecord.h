#pragma once

#include "catalogue/playspeed.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kivrel {

// A player's own record of a set.
struct PlayerRecord {
    bool favourite = false;
    qint64 timesPlayed = 0;
    qint64 totalSeconds = 0;
    QDateTime lastPlayed; // when the last play began (UTC); invalid when never played
    // How fast the last play that measured it ran; nothing: not measured yet.
    std::optional<PlaySpeed> speed{};

    bool operator==(const PlayerRecord &) const = default;
};

// The records of each emulator path: the path, then each set's record.
using RecordsByPath = QHash<QString, QHash<QString, PlayerRecord>>;
// The DOSBox settings the player gave sets for each emulator path: the path, then each set's.
using TuningsByPath = QHash<QString, QHash<QString, DosBoxTuning>>;

} // namespace kivrel
