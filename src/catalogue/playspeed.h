#pragma once

#include "scripts/dosboxconf.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kivrel {

// How fast a game ran: the share of its own refresh rate that the emulator reached, as measured at
// the end of one play, with the build (its host path) and the DOSBox settings it ran with.
struct PlaySpeed {
    double share = 0; // 1.0: full speed; more when the emulator ran faster than the game (unthrottled)
    QString emulatorPath;
    DosBoxTuning tuning;
    QDateTime measured; // when the play began (UTC)

    bool operator==(const PlaySpeed &) const = default;
};

// A game runs slowly below this share of full speed: the emulator's average over a play includes
// its start, so a game that runs well measures 97% to 100%; below nine tenths the player sees and
// hears it.
inline constexpr double kSlowShare = 0.9;

// The rate the emulator printed at the end of a game ("Average FPS: 60.606061", as the DOS builds
// print it when frames were shown; later builds add " (1234 frames)"), from what it wrote: the last
// such line with a rate that can be one (a number above 0 and below 100,000). Nothing when it
// printed none: it ended before a frame.
std::optional<double> averageFpsIn(QByteArrayView output);

// The share of full speed of a rate for a game's refresh rate from its information (0 or less, or
// not a number: not known). Not capped: an emulator unthrottled runs a game at more than full speed,
// and that is what it did.
std::optional<double> speedShare(std::optional<double> averageFps, double refreshRate);

// The share as the player reads it: a whole percentage ("100%").
QString speedPercent(double share);

// DOSBox's settings as the player reads them: "cycles max", "cycles 20000, core dynamic,
// frameskip 2" (the core and frameskip only where they are not the default).
QString tuningText(const DosBoxTuning &tuning);

// A speed as the details show it: "100% (0.37b16, cycles max)", with the build's name as the player
// knows it (empty: the build is no longer on the list, and is not named).
QString speedText(const PlaySpeed &speed, const QString &buildLabel);

} // namespace kivrel
