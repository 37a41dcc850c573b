#pragma once

#include "catalogue/gamefilter.h"
#include "catalogue/playerrecord.h"
#include "catalogue/romcheck.h"
#include "settings/location.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace kivrel {

// The DOS builds of the emulator a collection is played with. Players keep several side by side,
// since ROM sets change from one version to the next: each build has its own folder (its listing,
// its information, its MAME.CFG and usually its ROMS), and each game runs with the build where its
// files are good. The first build is the default one, the one the location file names; the others
// are kept in the settings file beside the database, with the names the player gave the builds,
// the versions they printed and when their listings were made.

struct Build {
    Location location;
    QString name;     // the player's name for it; empty: none given
    QString version;  // as the emulator printed it ("0.37b16"); empty: not learnt
    QDateTime listed; // when its listing was last made (UTC); invalid: not yet
    // The options (their keywords, "vsync") the build refused as unknown: left out of its launch
    // line.
    QStringList unknownOptions;
    // The player typed the version: a listing made again keeps it.
    bool versionTyped = false;

    // What the build is called where it is named: its name, else its version, else its path.
    QString label() const;
    // The emulator's host path, as the database keys it; empty when the build has no path.
    QString hostPath() const;
    bool operator==(const Build &) const = default;
};

// Orders two versions as the emulator numbers its releases: "0.36" < "0.37b16" < "0.37" < "0.53"
// < "0.60" (a beta comes before the release it leads to). Numbers compare as numbers; an empty
// version (not learnt) comes before every other. Negative, zero or positive.
int compareVersions(QStringView a, QStringView b);

// The version the emulator names in the head of its "-listinfo" output, in an "emulator ( …
// version 0.37b16 … )" block; empty when there is none.
QString versionInInfo(QByteArrayView head);
// The same from the information file at this host path (only its first kilobytes are read); empty
// when it cannot be read or names none.
QString versionInInfoFile(const QString &hostPath);
// The version the emulator's "-help" names on its first line ("M.A.M.E. v0.37 BETA 16 (…) -
// Multiple Arcade Machine Emulator" is "0.37b16"); empty when it names none.
QString versionInHelp(QByteArrayView head);
// A build's version as its rebuild learnt it: the one its information names, else the one its
// help names; empty when neither file names one (or they cannot be read).
QString versionOfListing(const QString &infoPath, const QString &helpPath);

// The options of a launch line that the emulator refused as unknown in what it wrote, by their
// keywords without the dash, each once, in the order refused. Only the emulator's own refusal
// counts: a line of its own, "error: unknown option -vsync", naming a word of the line exactly as
// it stands there (the builds that refuse an option print it so, and stop), of an option Kivrel
// writes (the option table's). The same words in a sentence, a refusal of a line of a file
// ("…, on line 3 of file: mame.cfg"), an option that was not on the line and one Kivrel does not
// write teach nothing; 0.37b16 and the builds before it pass over an option they do not know and
// refuse none.
QStringList unknownOptionsIn(QByteArrayView output, const QString &optionLine);

// Which build runs a set. statuses holds, for each build in the list's order, what its ROM check
// found of the set (nothing: not checked, or not one of its sets). A pin (the emulator's host
// path) to a build of the list wins; else the newest build where the set is Good, else the newest
// where it is Bad, else the default build. Builds of the same version keep the list's order.
qsizetype chooseBuild(const std::vector<Build> &builds, const std::vector<std::optional<RomStatus>> &statuses,
                      const QString &pinnedPath);

// The better of two results: Good before Bad before Missing.
bool isBetter(RomStatus a, RomStatus b);

// For each set, the best result any build's check found (see isBetter; of two Bad ones, one the
// emulator runs with warnings).
QHash<QString, SetCheck> bestChecks(const std::vector<const QHash<QString, SetCheck> *> &builds);

// Adds to a listing the games of the other builds' catalogues (in their folders) whose set it does
// not list yet (the first build's title of a set wins), and puts them in the list's order. Only their set names are
// looked at until a set is new; a catalogue that is missing, cannot be read or holds the emulator's error text adds
// nothing.
void addOtherBuildsSets(GameListing &listing, const QStringList &mameDirs);

// One record of a set from the records made with two builds: a favourite in either, the plays of
// both, the later last play and the later speed measured.
PlayerRecord joinedRecords(const PlayerRecord &a, const PlayerRecord &b);

// The details' "ROM check:" text with several builds: each build's result in the list's order,
// "Good in 0.37b16; Bad in 0.60: gg1_2b.3m: wrong CRC (…)", a build that does not know the set
// "not in 0.60"; builds that know nothing of it are left out. checks and knows hold, for each
// build, its result and whether its information lists the set. uninformed marks the builds that
// answered without game information (their "-listinfo" unknown to them): their sets are "not
// checked (no game information) in 0.60", whatever else they told.
QString checkSummary(const std::vector<Build> &builds, const std::vector<const SetCheck *> &checks,
                     const std::vector<bool> &knows, const std::vector<bool> &uninformed = {});

} // namespace kivrel
