#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel {

// The lines of the emulator location file, without a widget.

enum class LocationKey { MamePath, MameDir, MameExec };

struct LocationLine {
    LocationKey key;
    QString value;
};

// The key a line sets and its value: the text after the first "=", less leading spaces. Keys are
// prefix tests with exact case ("MamePath=", "MameDir=", "MameExec="); other lines set nothing.
std::optional<LocationLine> parseLocationLine(const QString &line);

// The three lines the location file is written with, in their order.
QStringList locationFileLines(const QString &mamePath, const QString &mameExec, const QString &mameDir);

// The folder part of a chosen file's full path: everything up to and including its last backslash
// (the whole path when it has none ends with a colon, as in "D:").
QString folderPart(const QString &fullPath);

// True when DOS can start a program by this file name: an 8.3 name of DOS characters.
bool isDosShortName(const QString &fileName);

} // namespace kivrel
