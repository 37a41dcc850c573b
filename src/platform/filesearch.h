#pragma once

#include <QString>

namespace kivrel {

// The file search: the name of the first ordinary file (never a folder, a link to a file counts;
// in name order) that matches a DOS path whose last part may hold the wildcards "*" and "?"
// ("ROMS\pacman\*.*"), or an empty text when none matches. Folder levels and names match
// case-insensitively, as on a DOS disk; "*.*" matches every name, with or without a dot. The
// program uses it only as an existence test.
QString findFirstFile(const QString &dosPattern);

} // namespace kivrel
