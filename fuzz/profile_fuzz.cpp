// The option profile, through the real load into the option controls: any bytes load without a
// crash and leave the slot free; afterwards every value field is enabled exactly while its check
// box is checked, at most one joystick choice is checked, and saving, loading what was saved and
// saving again writes the same bytes.
#include "fuzzwindow.h"

#include "settings/optiontable.h"
#include "settings/profile.h"

#include <QCheckBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    FormMain &w = fuzz::window();
    static const bool filled = [&w] {
        w.Form_Load(); // fills the numeric lists; there is no location file, so nothing else happens
        return true;
    }();
    (void)filled;
    const QString profile = world.programHost(u"Kivrel.cfg"_s);
    world.write(profile, data, size);
    w.LoadProfile();
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a load");

    int joysticks = 0;
    for (const OptionRow &row : optionTable()) {
        const auto *box = w.findChild<QCheckBox *>(row.checkBox);
        fuzz::require(box != nullptr, "an option has no check box");
        if (!row.valueField.isEmpty()) {
            const auto *field = w.findChild<QWidget *>(row.valueField);
            fuzz::require(field && field->isEnabled() == box->isChecked(), "a value field's state left its check box");
        }
        const OptionRule rule = row.rule;
        if (rule == OptionRule::Joy || rule == OptionRule::HotRod || rule == OptionRule::HotRodSE)
            joysticks += box->isChecked() ? 1 : 0;
    }
    fuzz::require(joysticks <= 1, "more than one joystick choice is checked");

    w.SaveProfile();
    const QByteArray saved = world.read(profile);
    w.LoadProfile();
    w.SaveProfile();
    fuzz::require(world.read(profile) == saved, "loading a saved profile changed what is saved");
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a save");
    return 0;
}
