#pragma once

#include <QString>

namespace kivrel {

// DOS's rules for the names on a command line, without looking at the disk.

// The short form of one folder level as the batch files write it: spaces removed, then a name
// longer than 8 characters cut to its first 6 followed by "~1".
QString shortName(const QString &level);

// True when a ROM set name holds only ASCII letters, digits and "_" (and is not empty), so that
// the command interpreter passes it on unchanged.
bool isSafeSetName(const QString &romSet);

} // namespace kivrel
