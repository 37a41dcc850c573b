#include "catalogue/catalogue.h"

#include "catalogue/catalogueline.h"
#include "catalogue/gamefilter.h"
#include "platform/dirindex.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "scripts/listscript.h"
#include "settings/location.h"
#include "window/formMain.h"
#include "window/gamefind.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A rebuild starts the catalogue script at most this often before it gives up and says why.
constexpr int kRebuildAttempts = 3;
// How long a rebuild waits for the command interpreter to end after the user's OK. The emulator
// lists its games in seconds even in DOSBox; the bound only keeps a hung run from freezing Kivrel.
constexpr int kListingWaitMs = 120'000;

QString catalogueFile(const QString &dir)
{
    return dir + u"QZFLIST.MGL"_s;
}

// Puts a listing's games into the game list, sorted, in one go (a single reset of the model, so
// 45,000 titles cost one layout instead of 45,000 inserts), through the find field, which shows
// those its text finds; "Total:" counts the whole listing.
void showListing(FormMain &w, GameListing listing)
{
    listing.sortByTitle();
    const qsizetype count = listing.size();
    w.gameFind->setListing(std::move(listing));
    w.lblTotalAvail->setText(QString::number(count));
}

// Hands every data line of the open catalogue to f. The header and comments are passed over; a
// file that ends with them simply ends.
template <typename F>
void forEachDataLine(FileSlot &slot, F &&f)
{
    QString line; // one buffer for every line
    while (!slot.atEnd()) {
        slot.readLine(line);
        if (isSkippedLine(line))
            continue;
        f(splitDataLine(line));
    }
}

// Reads the catalogue for one of the procedures that have no rebuild to fall back on, handing
// every data line to f. A catalogue that cannot be opened fails with a text that says what could
// not be done and what helps; the file is closed again whatever happens.
template <typename F>
void readCatalogueOrExplain(FormMain &w, const QString &dir, const QString &what, F &&f)
{
    FileSlot &slot = w.fileSlot();
    try {
        slot.openRead(catalogueFile(dir));
    } catch (const Failure &failure) {
        throw Failure(u"Kivrel could not %1. %2 Press \"Rebuild List\" on the Games page to have the emulator write "
                      "the game list again."_s.arg(what, failure.text()));
    }
    try {
        forEachDataLine(slot, std::forward<F>(f));
        slot.close();
    } catch (const Failure &) {
        slot.release();
        throw;
    }
}

// The all-games listing without its fallback: lists what can be read and returns the failure's
// text when the catalogue could not be read, nothing when it was listed to its end. The
// catalogue file is closed again before this returns, whatever happened.
std::optional<QString> listAllGames(FormMain &w)
{
    FileSlot &slot = w.fileSlot();
    GameListing titles;
    bool opened = false;
    try {
        slot.openRead(catalogueFile(mameDir(w)));
        opened = true;
        forEachDataLine(slot, [&titles](const DataLine &line) { titles.append(line.title.toString(), line.romSet); });
        slot.close();
    } catch (const Failure &failure) {
        if (opened)
            slot.release();
        showListing(w, std::move(titles)); // the titles read before the failure stay listed
        return failure.text();
    }
    showListing(w, std::move(titles));
    return std::nullopt;
}

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

void ShowAllGames(FormMain &w)
{
    if (listAllGames(w))
        RebuildGameList(w);
}

void ShowAvailableGames(FormMain &w)
{
    const QString dir = mameDir(w);
    // One read of ROMS\ answers the archive test and finds the set folders; a set folder is read
    // only when a set has no archive. The list stays as it is until the catalogue has been read.
    const DirectoryIndex roms(dir + u"ROMS\\"_s);
    GameListing titles;
    QString archive; // the set's archive name, its storage reused
    readCatalogueOrExplain(w, dir, u"list the available games"_s, [&](const DataLine &line) {
        archive.resize(0);
        archive.append(line.romSet).append(".zip"_L1);
        if (roms.hasFile(archive) || roms.folderHoldsFile(line.romSet))
            titles.append(line.title.toString(), line.romSet);
    });
    showListing(w, std::move(titles));
}

void SelectGame(FormMain &w)
{
    const QModelIndex current = w.listGames->currentIndex();
    if (!current.isValid())
        return; // nothing is selected: nothing to look up
    const QString selected = current.data(Qt::DisplayRole).toString();
    const QString dir = mameDir(w);

    // Every line is read: the last line that carries the title gives its ROM set.
    std::optional<QString> romSet;
    readCatalogueOrExplain(w, dir, u"look up the game \"%1\""_s.arg(selected), [&](const DataLine &line) {
        if (line.title.size() == selected.size() && line.title == selected)
            romSet = line.romSet.toString();
    });
    if (romSet) {
        w.lblRomSet->setText(*romSet);
        w.lblGame->setText(selected);
    }
    // Availability follows the set the labels show, matched now or before.
    const bool present = !findFirstFile(dir + u"ROMS\\"_s + w.lblRomSet->text() + u".zip"_s).isEmpty();
    w.menuRun->setEnabled(present);
    w.lblAvail->setText(present ? u"Yes"_s : u"No"_s);
}

void RebuildGameList(FormMain &w)
{
    const QString dir = mameDir(w);
    if (dir.isEmpty()) {
        throw Failure(u"Kivrel cannot make the game list: no emulator has been chosen yet. Choose it with "
                      "\"Set Mame Path\" on the System page, then press \"Rebuild List\"."_s);
    }
    const Platform &platform = w.platform();
    const QString script = dir + u"MAKELIST.BAT"_s;
    QString lastFailure;
    for (int attempt = 1; attempt <= kRebuildAttempts; ++attempt) {
        if (findFirstFile(script).isEmpty())
            WriteListScript(w);
        platform.programStart->start(script, WindowStyle::NormalNoFocus);
        if (!platform.messageBox->ask(u"ReBuilding List!"_s, FormMain::messageTitle()))
            return; // the user stopped the rebuild; the list stays as it is
        // The interpreter writes the redirected listing only when the emulator ends: read it after.
        bool ended = true;
        {
            const BusyCursor busy;
            ended = platform.programStart->waitForLast(kListingWaitMs);
        }
        const std::optional<QString> failure = listAllGames(w);
        if (!ended) {
            platform.messageBox->show(
                u"The emulator was still making the game list after %1 seconds, so the list may be incomplete. "
                "Press \"Rebuild List\" again once the emulator's window has closed."_s.arg(kListingWaitMs / 1000),
                FormMain::messageTitle());
            return;
        }
        if (!failure)
            return;
        lastFailure = *failure;
    }
    platform.messageBox->show(
        u"The emulator did not write the game list QZFLIST.MGL in %1, although Kivrel started MAKELIST.BAT %2 times. "
        "%3 Check on the System page that the emulator's path is right, that the emulator starts from MAKELIST.BAT "
        "in that folder, and that the folder can be written; then press \"Rebuild List\"."_s.arg(
            dir, QString::number(kRebuildAttempts), lastFailure), // one pass: a "%" in a path stays as it is
        FormMain::messageTitle());
}

} // namespace kivrel
