// The emulator location file: any bytes are read without a crash, the file slot is free
// afterwards, and every value is one line of text at most.
#include "fuzzsupport.h"

#include "platform/failure.h"
#include "settings/location.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    world.write(world.programHost(u"QXCONFIG.CFG"_s), data, size);
    Location location;
    try {
        location = readLocationFile(world.slot(), world.programDos(), Location{});
    } catch (const Failure &) {
        fuzz::require(false, "reading an existing location file failed");
    }
    fuzz::require(!world.slot().isOpen(), "the file slot was left open");
    for (const QString &value : {location.path, location.dir, location.exec})
        fuzz::require(!value.contains(u'\n'), "a value holds a line end");
    // The folder used to join paths always ends with a backslash when it is not empty.
    const QString dir = location.folder();
    fuzz::require(dir.isEmpty() || dir.endsWith(u'\\'), "the emulator folder does not end with a backslash");
    return 0;
}
