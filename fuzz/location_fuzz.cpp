// The emulator location file: any bytes are read without a crash, the file slot is free
// afterwards, and every label holds one line of text at most.
#include "fuzzsupport.h"

#include "platform/failure.h"
#include "settings/location.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    FormMain &w = world.window();
    world.write(world.programHost(u"QXCONFIG.CFG"_s), data, size);
    try {
        ReadLocationFile(w);
    } catch (const Failure &) {
        fuzz::require(false, "reading an existing location file failed");
    }
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open");
    for (QLabel *label : {w.lblMamePath, w.lblMameDir, w.lblMameExec})
        fuzz::require(!label->text().contains(u'\n'), "a label holds a line end");
    // The folder used to join paths always ends with a backslash when it is not empty.
    const QString dir = mameDir(w);
    fuzz::require(dir.isEmpty() || dir.endsWith(u'\\'), "the emulator folder does not end with a backslash");
    return 0;
}
