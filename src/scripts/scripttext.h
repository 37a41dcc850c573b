#pragma once

#include "platform/dosname.h"

#include <QString>
#include <QStringList>

namespace kivrel {

// The text of the two batch files, without a widget or a file.

// The drive line: the emulator folder up to and including its first backslash.
QString driveLine(const QString &mameDir);

// "CD " and the name DOS enters each folder level of mameDir by, below the drive's root (see
// dosLevelName: the short form when DOS can enter that, else a name made for it). A folder that
// does not end with a backslash is read as if it did.
QStringList directorySequence(const QString &mameDir);

// The script preamble ("CLS", "ECHO OFF", "CLS", the drive line, "CD \") and the directory
// sequence: the lines both scripts begin with.
QStringList scriptBeginning(const QString &mameDir);

// The catalogue script "MAKELIST.BAT".
QStringList listScriptLines(const QString &mameDir, const QString &mameExec);

} // namespace kivrel
