#pragma once

#include "catalogue/builds.h"
#include "platform/services.h"
#include "scripts/dosboxconf.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/mamecfg.h"

#include <QString>
#include <QStringList>

namespace kivrel {

// Everything Run Game needs to start one game, decided once from the profile just written, the
// build the game runs with and that build's MAME.CFG: the scripts, the messages and DOSBox all
// follow this one value, so no part of a start chooses the build or reads the file again.
struct LaunchPlan {
    QString romSet; // empty: no game selected (the launch script is written all the same)
    QString title;  // as the list shows it
    // The build the game runs with (its index among the session's builds when planned), its
    // location and host path (as the player's records key it), and its label when there are
    // several builds to tell apart (empty with one).
    qsizetype build = 0;
    Location location;
    QString buildPath;
    QString buildLabel;
    // The options the game's own section of that build's MAME.CFG sets.
    GameOptions own{};
    // The profile as written, and as it holds for this game (the game's own values in place of
    // those it sets), from which DOSBox's configuration follows.
    QStringList profile;
    QStringList gameProfile;
    // The options left off the line: the game's own ones (so that its section wins) and those
    // the build refused as unknown.
    OptionMask leftOut{};
    // The option line the launch script carries, with the profile lines left out as not safe.
    OptionLine options;
    // Why the command interpreter must not be given this set and line; empty: it may.
    QString refusal;
    // The emulator is not in the build's folder: what to say; empty: it is there.
    QString emulatorMissing;
    // The DPMI host the emulator needs is not beside it: what to say; empty: nothing is missing.
    QString missingDpmiHost;
    DosBoxSetup dosbox;
    DosCommand command;
};

// What to say when the emulator of a location is not in its folder; empty when it is there (or no
// emulator is chosen).
QString emulatorMissingText(const Location &location);

// The plan for a set from what it needs: the build it runs with (its index, the build, and
// whether others are there to tell it apart), the options the game's section of that build's
// MAME.CFG sets, and the profile's lines. Reads the emulator's head only (for the DPMI host) and
// looks for the emulator in its folder.
LaunchPlan makeLaunchPlan(const QString &romSet, const QString &title, qsizetype buildIndex, const Build &build,
                          bool severalBuilds, const GameOptions &own, const QStringList &profile);

} // namespace kivrel
