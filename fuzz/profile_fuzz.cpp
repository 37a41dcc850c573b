// The option profile, through the real load into the option controls: any bytes load without a
// crash and leave the slot free; afterwards every value field is enabled exactly while its check
// box is checked, at most one joystick choice is checked, and saving, loading what was saved and
// saving again writes the same bytes.
#include "fuzzsupport.h"

#include "settings/optiontable.h"
#include "settings/profile.h"

#include <QCheckBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    FormMain &w = world.window();
    static const bool filled = [&w] {
        w.Form_Load(); // fills the numeric lists; there is no location file, so nothing else happens
        return true;
    }();
    (void)filled;
    const QString profile = world.programHost(u"Kivrel.cfg"_s);
    world.write(profile, data, size);
    LoadProfile(w);
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a load");

    for (const OptionRow &row : optionTable()) {
        auto *box = w.findChild<QCheckBox *>(row.checkBox);
        fuzz::require(box != nullptr, "an option check box is missing");
        if (!row.valueField.isEmpty()) {
            auto *field = w.findChild<QWidget *>(row.valueField);
            fuzz::require(field && field->isEnabled() == box->isChecked(), "a value field's state left its check box");
        }
    }
    int joysticks = 0;
    for (const QString &name : {u"chkJoy"_s, u"chkHR"_s, u"chkHRSE"_s})
        joysticks += w.findChild<QCheckBox *>(name)->isChecked() ? 1 : 0;
    fuzz::require(joysticks <= 1, "more than one joystick choice is checked");

    SaveProfile(w);
    const QByteArray saved = world.read(profile);
    LoadProfile(w);
    SaveProfile(w);
    fuzz::require(world.read(profile) == saved, "loading a saved profile changed what is saved");
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a save");
    return 0;
}
