#pragma once

#include "platform/services.h"

#include <QString>

#include <optional>
#include <vector>

namespace kivrel {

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
