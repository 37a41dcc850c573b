#pragma once

#include "platform/fileslot.h"
#include "settings/optiontable.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kivrel {

// The option profile beside the program ("\Kivrel.cfg").

QString profilePath(const QString &programDir);

// One option as its controls hold it: the box's state and the value field's text (empty for a
// bare option).
struct OptionValue {
    bool checked = false;
    QString field;
};
// Every option's value, indexed like the option table.
using OptionValues = std::array<OptionValue, kOptionCount>;

// The profile's lines for these values: one line for every checked option, in the table's order.
// A value holding a line break throws Failure: it would be read back as a line of its own. An
// option checked with no value its list offers (a hand-edited line the list refused when it was
// loaded) keeps, in its place, the lines of previous (the profile as it was) that set it, as the
// user wrote them; the launch script leaves them out and says so.
QStringList profileLines(const OptionValues &values, const QStringList &previous = {});

// Writes the profile, whole or not at all: a profile that cannot be written stays as it was. The
// profile as it was is read first when an option is checked with no value its list offers. Returns
// the lines written, as reading the profile back would give them.
QStringList writeProfile(FileSlot &slot, const QString &programDir, const OptionValues &values);

// The profile's lines, in file order. Throws Failure when it cannot be read.
QStringList readProfile(FileSlot &slot, const QString &programDir);

} // namespace kivrel
