#include "settings/profile.h"

#include "platform/failure.h"
#include "settings/optiontable.h"
#include "window/formMain.h"
#include "window/optionpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The controls of one option, found once per save or load.
struct OptionControls {
    QCheckBox *box = nullptr;
    QComboBox *list = nullptr;
    QLineEdit *text = nullptr;
};

OptionControls controlsOf(FormMain &w, const OptionRow &row)
{
    OptionControls c;
    c.box = w.findChild<QCheckBox *>(row.checkBox);
    if (row.kind == ValueKind::Text)
        c.text = w.findChild<QLineEdit *>(row.valueField);
    else if (row.kind != ValueKind::None)
        c.list = w.findChild<QComboBox *>(row.valueField);
    return c;
}

// The controls of every row, indexed like the option table.
std::array<OptionControls, optionCount> allControls(FormMain &w)
{
    std::array<OptionControls, optionCount> all;
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        all[i] = controlsOf(w, table[i]);
    return all;
}

QString fieldText(const OptionControls &c)
{
    if (c.text)
        return c.text->text();
    if (c.list)
        return c.list->currentText();
    return QString();
}

// Applies one line: every row whose test it passes, in the order of the tests. Checking a box runs
// its rules (enabling, joystick) before its value is set. A value that a drop-down list refuses
// leaves the list's choice as it was; the box stays checked and the load goes on.
void applyLine(const std::array<OptionControls, optionCount> &all, const QString &line)
{
    const OptionRow *first = optionTable().data();
    for (const LineMatch &match : matchProfileLine(line)) {
        const OptionControls &c = all[static_cast<std::size_t>(match.row - first)];
        c.box->setChecked(true);
        switch (match.row->kind) {
        case ValueKind::None: break;
        case ValueKind::Text: c.text->setText(match.value); break;
        case ValueKind::List: (void)setListText(*c.list, match.value); break;
        case ValueKind::SoundCard:
            if (const std::optional<QString> item = soundCardItemFor(match.value))
                (void)setListText(*c.list, *item);
            break;
        }
    }
}

} // namespace

QString profilePath(const FormMain &w)
{
    return w.platform().programDir->dosPath() + u"\\Kivrel.cfg"_s;
}

void SaveProfile(FormMain &w)
{
    // A profile that cannot be written stays on disk as it was (the slot writes a temporary file
    // and renames it only when the whole file is written), and the slot is free again when the
    // failure leaves here, since the launch script reads the profile right after.
    FileSlot &slot = w.fileSlot();
    slot.openWrite(profilePath(w));
    try {
        const auto all = allControls(w);
        const auto &table = optionTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (all[i].box->isChecked())
                slot.writeLine(profileLine(table[i], fieldText(all[i])));
        }
        slot.close();
    } catch (const Failure &) {
        slot.release();
        throw;
    }
}

void LoadProfile(FormMain &w)
{
    // Applies the lines on top of the current state: it only checks boxes and sets values. Nothing
    // is shown: a missing or unreadable profile, or a slot found in use, ends the load quietly
    // with whatever it applied so far, and the slot is left free.
    FileSlot &slot = w.fileSlot();
    try {
        slot.openRead(profilePath(w));
        const auto all = allControls(w);
        while (!slot.atEnd())
            applyLine(all, slot.readLine());
        slot.close();
    } catch (const Failure &) {
        slot.release();
    }
}

} // namespace kivrel
