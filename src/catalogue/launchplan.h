#pragma once

#include "catalogue/builds.h"
#include "platform/services.h"
#include "scripts/dosboxconf.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/mamecfg.h"
#include "settings/soundcards.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel {

// Everything Run Game needs to start one game, decided once: first for the game (the build it
// runs with, that build's MAME.CFG, what the check found there), then, once the profile is written,
// from its lines (the line, what refuses the start, DOSBox's setup, the command). The scripts, the
// messages and DOSBox all follow this one value, so no part of a start chooses the build or reads
// the file again.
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
    // What the ROM check found of the set in that build; nothing: not checked.
    std::optional<SetCheck> check;
    // The options the game's own section of that build's MAME.CFG sets, and those the build
    // refused as unknown.
    GameOptions own{};
    QStringList refusedOptions;
    // How the build numbers the sound cards on its line, and whether that is known from its
    // version (a build whose version is unknown is taken as 0.35 or later).
    SoundCardNumbers cardNumbers = SoundCardNumbers::WithAwe32;
    bool cardNumbersKnown = false;
    // The folders the build's MAME.CFG names in [directory] for what the emulator writes (its
    // CFG, SNAP, NVRAM, HI, STA, INP and MEMCARD, the emulator's own names where the file names
    // none), as DOS paths: the emulator writes only into folders that exist, so the start makes
    // those that are not there.
    QStringList outputFolders;
    // The build's information does not list the set: what to say (the emulator would start another
    // game, whose name its fuzzy match finds, in its place); empty: it lists it, or its
    // information is not known.
    QString notListed;
    // The DOSBox settings the player gave the set for that build (the default when none), and the
    // game's refresh rate from that build's information (0: not known), which makes the rate the
    // emulator prints at the end a share of full speed.
    DosBoxTuning tuning{};
    double refreshRate = 0;

    // From the profile (takeProfile):
    // The profile as written (with the game's own frameskip after it), and as it holds for this
    // game (the game's own values in place of those it sets), from which DOSBox's configuration
    // follows.
    QStringList profile;
    QStringList gameProfile;
    // The profile's lines as the launch line takes them: the profile's, and where neither they
    // nor the game's own options give the emulator a sound card, the default one (a Sound
    // Blaster), so that no game stops at the emulator's own question for one; defaultCard says
    // it was given.
    QStringList lineProfile;
    bool defaultCard = false;
    // What to say before the start, once for the build: its version is unknown, and the card
    // chosen has another number before 0.35; empty: nothing.
    QString cardNumbersGuess;
    // The options left off the line: the game's own ones (so that its section wins) and those
    // the build refused.
    OptionMask leftOut{};
    // The option line the launch script carries, with the profile lines left out as not safe.
    OptionLine options;
    // Why the command interpreter must not be given this set and line; empty: it may.
    QString refusal;
    // The emulator is not in the build's folder: what to say; empty: it is there.
    QString emulatorMissing;
    // The DPMI host the emulator needs is not beside it: what to say; empty: nothing is missing.
    QString missingDpmiHost;
    // The kind of DOSBox the plan is for, and its configuration in that kind's words.
    DosBoxKind dosBoxKind = DosBoxKind::Classic;
    DosBoxSetup dosbox;
    DosCommand command; // empty without a game

    // Completes the plan from the profile's lines just written, for the DOSBox of this dialect.
    // Reads the emulator's head (for the DPMI host) and looks for the emulator in its folder.
    void takeProfile(const QStringList &profileLines,
                     const DosBoxDialect &dialect = dosBoxDialect(DosBoxKind::Classic));
};

// What to say when the emulator of a location is not in its folder; empty when it is there (or no
// emulator is chosen).
QString emulatorMissingText(const Location &location);

// The game's part of a plan: the build it runs with (its index, the build, and whether others are
// there to tell it apart), the options the game's section of that build's MAME.CFG sets, and what
// the check found of the set in it.
LaunchPlan makeLaunchPlan(const QString &romSet, const QString &title, qsizetype buildIndex, const Build &build,
                          bool severalBuilds, const GameOptions &own, std::optional<SetCheck> check);

// How a build of this version numbers the sound cards: as listed up to 0.34, with the AWE32 from
// 0.35 on (its betas too); an unknown version (empty) as 0.35 and later.
SoundCardNumbers soundCardNumbersOf(const QString &version);

// The folders the emulator writes into, as a MAME.CFG names them in its [directory] section (or
// the emulator's defaults, for a missing file: nullptr), as DOS paths in the emulator's folder
// mameDir. A folder named by a drive or an absolute path, or with a ".." level, is left out: inside
// DOSBox the emulator sees its own folder alone.
QStringList outputFoldersOf(const MameCfg *cfg, const QString &mameDir);

} // namespace kivrel
