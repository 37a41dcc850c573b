// The game catalogue through the line rules, the listings and the selection: any bytes list and
// select without a crash and leave the slot free; the list is in its order, the count is the
// number of entries, and Run Game is enabled exactly when the game shows as available.
#include "fuzzsupport.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListView>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

void checkList(FormMain &w)
{
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a listing");
    const QAbstractItemModel *model = w.listGames->model();
    fuzz::require(w.lblTotalAvail->text() == QString::number(model->rowCount()), "the count is not the entries");
    for (int row = 1; row < model->rowCount(); ++row) {
        const QString before = model->index(row - 1, 0).data().toString();
        const QString here = model->index(row, 0).data().toString();
        fuzz::require(!titleLess(here, before), "the list is out of order");
    }
}

void select(FormMain &w, int row)
{
    const QAbstractItemModel *model = w.listGames->model();
    if (row < 0 || row >= model->rowCount())
        return;
    w.listGames->setCurrentIndex(QModelIndex());
    w.listGames->setCurrentIndex(model->index(row, 0));
    fuzz::require(!w.fileSlot().isOpen(), "the file slot was left open after a selection");
    const QString avail = w.lblAvail->text();
    fuzz::require(avail == u"Yes"_s || avail == u"No"_s, "availability is neither Yes nor No");
    fuzz::require(w.menuRun->isEnabled() == (avail == u"Yes"_s), "Run Game does not follow the availability");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::World &world = fuzz::World::get();
    FormMain &w = world.window();
    static const bool prepared = [&world, &w] {
        w.lblMameDir->setText(world.emuDos());
        w.lblMameExec->setText(u"MAME.EXE"_s);
        world.write(world.emuHost(u"MAKELIST.BAT"_s), nullptr, 0); // present: a rebuild never writes it
        QDir().mkpath(world.emuHost(u"ROMS/pacman"_s));
        const uint8_t one = '1';
        world.write(world.emuHost(u"ROMS/galaga.zip"_s), &one, 1);
        world.write(world.emuHost(u"ROMS/pacman/pacman.6e"_s), &one, 1);
        return true;
    }();
    (void)prepared;
    world.write(world.emuHost(u"QZFLIST.MGL"_s), data, size);

    ShowAllGames(w);
    checkList(w);
    const int rows = w.listGames->model()->rowCount();
    select(w, 0);
    select(w, rows - 1);
    select(w, rows / 2);
    ShowAvailableGames(w);
    checkList(w);
    fuzz::require(w.listGames->model()->rowCount() <= rows, "more games available than listed");
    return 0;
}
