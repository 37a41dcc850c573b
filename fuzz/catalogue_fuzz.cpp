// The game catalogue through the line rules, the listings, the game model and the selection of a
// title: any bytes list and select without a crash and leave the slot free; the listing is in its
// order, the available listing holds the same games with a mark each, and every listed title
// selects a game of that title. An error text found instead of a listing is quoted within a few
// kilobytes.
#include "fuzzsupport.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "catalogue/gamemodel.h"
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

void select(fuzz::World &world, GameModel &model, qsizetype i)
{
    if (i < 0 || i >= model.rowCount())
        return;
    fuzz::require(model.selectRow(int(i)), "a listed row could not be selected");
    const std::optional<SelectedGame> &selected = model.selected();
    fuzz::require(selected.has_value() && selected->title == model.titleAt(int(i)),
                  "a listed title selects another title");
    fuzz::require(!isSetAvailable(world.emuDos(), selected->romSet) || !selected->romSet.isEmpty(),
                  "an empty set name is available");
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

    Listing all = readAllTitles(world.slot(), world.emuDos());
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after a listing");
    fuzz::require(!all.failure, "a catalogue that exists could not be listed");
    checkOrder(all.games.titles());
    const QStringList titles = all.games.titles();
    const qsizetype rows = all.games.size();
    GameModel model;
    model.setListing(std::move(all.games), GameModel::Shown::All);
    select(world, model, 0);
    select(world, model, rows - 1);
    select(world, model, rows / 2);

    AvailableListing available = readAvailableGames(world.slot(), world.emuDos());
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after a listing");
    fuzz::require(available.games.titles() == titles, "the available listing holds other games");
    fuzz::require(qsizetype(available.present.size()) == rows, "not every game has its availability");
    model.setListing(std::move(available.games), GameModel::Shown::Available, std::move(available.present));
    fuzz::require(model.rowCount() <= rows, "more games available than listed");
    checkOrder(model.shownTitles());

    const std::optional<QString> error = catalogueErrorText(world.slot(), world.emuDos());
    fuzz::require(!world.slot().isOpen(), "the file slot was left open after reading an error");
    fuzz::require(!error || error->size() <= kMostQuotedCharacters + kMostQuotedLineCharacters + kMostQuotedLines + 60,
                  "an error text is quoted longer than a few kilobytes");
    return 0;
}
