#include "settings/profile.h"

#include "platform/failure.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString profilePath(const QString &programDir)
{
    return programDir + u"\\Kivrel.cfg"_s;
}

QStringList profileLines(const OptionValues &values)
{
    QStringList lines;
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!values[i].checked)
            continue;
        // A line break in a value would make a second line, which the next load reads as an
        // option of its own.
        if (values[i].field.contains(u'\r') || values[i].field.contains(u'\n')) {
            throw Failure(u"Kivrel did not save the options: the value of \"%1\" holds a line break. Take it out "
                          "and save again; the option profile was left as it was."_s.arg(table[i].caption.trimmed()));
        }
        lines.append(profileLine(table[i], values[i].field));
    }
    return lines;
}

QStringList writeProfile(FileSlot &slot, const QString &programDir, const OptionValues &values)
{
    QStringList lines = profileLines(values);
    slot.writeFile(profilePath(programDir), lines);
    return lines;
}

QStringList readProfile(FileSlot &slot, const QString &programDir)
{
    const FileSlotGuard guard(slot);
    slot.openRead(profilePath(programDir));
    QStringList lines;
    while (!slot.atEnd())
        lines.append(slot.readLine());
    slot.close();
    return lines;
}

} // namespace kivrel
