#include "settings/profile.h"

#include "platform/failure.h"

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

QString profilePath(const QString &programDir)
{
    return programDir + u"\\Kivrel.cfg"_s;
}

QStringList profileLines(const OptionValues &values, const QStringList &previous)
{
    QStringList lines;
    std::vector<bool> kept(std::size_t(previous.size()), false);
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!values[i].checked)
            continue;
        // A line break in a value would make a second line, which the next load reads as an
        // option of its own.
        if (values[i].field.contains(u'\r') || values[i].field.contains(u'\n')) {
            throw Failure(
                QCoreApplication::translate(
                    "Profile", "Kivrel did not save the options: the value of \"%1\" holds a line break. Take it out "
                               "and save again; the option profile was left as it was.")
                    .arg(QCoreApplication::translate("OptionTable", table[i].caption.toUtf8().constData()).trimmed()));
        }
        const QString line = profileLine(table[i], values[i].field);
        if (offersValue(table[i], lineValue(line))) {
            lines.append(line);
            continue;
        }
        // Checked with no value its list offers: the lines that checked it stay as they were
        // written; with none, the line as the controls hold it.
        bool found = false;
        for (qsizetype p = 0; p < previous.size(); ++p) {
            for (const LineMatch &match : matchProfileLine(previous[p])) {
                if (match.row != &table[i])
                    continue;
                found = true;
                if (!kept[std::size_t(p)])
                    lines.append(previous[p]);
                kept[std::size_t(p)] = true;
            }
        }
        if (!found)
            lines.append(line);
    }
    return lines;
}

QStringList writeProfile(FileSlot &slot, const QString &programDir, const OptionValues &values)
{
    // The profile as it stands is read only when an option's list holds no value it offers.
    QStringList previous;
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!values[i].checked || offersValue(table[i], lineValue(profileLine(table[i], values[i].field))))
            continue;
        if (!slot.isOpen()) { // a slot in use fails the write below, as it always has
            try {
                previous = readProfile(slot, programDir);
            } catch (const Failure &) {
                // nothing to keep: the controls' lines are written
            }
        }
        break;
    }
    QStringList lines = profileLines(values, previous);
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
