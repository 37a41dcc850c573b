#pragma once

#include "platform/services.h"

#include <QString>

#include <optional>
#include <vector>

namespace kivrel {

// The DOSBox the player chose on the System page, kept in Kivrel's own settings
// ("Kivrel-window.ini", group "dosbox": the command, and its kind and version as last learnt, so
// that a start right after Kivrel's own start already speaks its dialect).
std::optional<DosBoxIdentity> keptDosBox(const QString &settingsPath);
void keepDosBox(const QString &settingsPath, const DosBoxIdentity &identity);

// What the System page offers: the DOSBox programs installed, and the one to use, identified
// anew (the kept one, else the first found, "dosbox" when it is there). Runs each program with
// --version: call it on a worker.
struct DosBoxChoices {
    std::vector<DosBoxIdentity> installed;
    DosBoxIdentity chosen;
};
DosBoxChoices findDosBoxChoices(const DosBoxLookup &lookup, const std::optional<DosBoxIdentity> &kept);

// The words for a DOSBox Kivrel does not know, or that cannot be run; empty for one it knows.
QString dosBoxNotice(const DosBoxIdentity &identity);

} // namespace kivrel
