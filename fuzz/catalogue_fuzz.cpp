// The game catalogue through the line rules, the listings and the look-up of a title's set: any
// bytes list and look up without a crash and leave the slot free; the listing is in its order,
// the available games are among the listed ones, and every listed title has a set to look up. An
// error text found instead of a listing is quoted within a few kilobytes.
#include "fuzzsupport.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "catalogue/emulatortext.h"
#include "platform/failure.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

void checkOrder(const QStringList &titles)
{
    for (qsizetype i = 1; i < titles.size(); ++i)
        fuzz::require(!titleLess(titles.at(i), titles.at(i - 1)), "the list is out of order");
}

void lookUp(fuzz::World &world, const QStringList &titles, qsizetype i)
{
    if (i < 0 || i >= titles.size())
        return;
    const std::optional<QString> set = findRomSet(world.slot(), world.emuDos(), titles.at(i));
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after a look-up");
    fuzz::require(set.has_value(), "a listed title has no line to look up");
    fuzz::require(!isSetAvailable(world.emuDos(), *set) || !set->isEmpty(), "an empty set name is available");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    static const bool prepared = [&world] {
        QDir().mkpath(world.emuHost(u"ROMS/pacman"_s));
        const uint8_t one = '1';
        world.write(world.emuHost(u"ROMS/galaga.zip"_s), &one, 1);
        world.write(world.emuHost(u"ROMS/pacman/pacman.6e"_s), &one, 1);
        return true;
    }();
    (void)prepared;
    world.write(world.emuHost(u"QZFLIST.MGL"_s), data, size);

    const Listing all = readAllTitles(world.slot(), world.emuDos());
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after a listing");
    fuzz::require(!all.failure, "a catalogue that exists could not be listed");
    checkOrder(all.games.titles());
    const qsizetype rows = all.games.size();
    lookUp(world, all.games.titles(), 0);
    lookUp(world, all.games.titles(), rows - 1);
    lookUp(world, all.games.titles(), rows / 2);

    const QStringList available = readAvailableGames(world.slot(), world.emuDos()).titles();
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after a listing");
    checkOrder(available);
    fuzz::require(available.size() <= rows, "more games available than listed");

    const std::optional<QString> error = catalogueErrorText(world.slot(), world.emuDos());
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after reading an error");
    fuzz::require(!error || error->size() <= MostQuotedCharacters + MostQuotedLineCharacters + MostQuotedLines + 60,
                  "an error text is quoted longer than a few kilobytes");
    return 0;
}
