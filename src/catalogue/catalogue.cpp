#include "catalogue/catalogue.h"

#include "catalogue/catalogueline.h"
#include "platform/dirindex.h"
#include "platform/failure.h"
#include "platform/filesearch.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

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

// Reads the catalogue for a command that has no rebuild to fall back on, handing every data line
// to f. A catalogue that cannot be opened fails with a text that says what could not be done and
// what helps; the file is closed again whatever happens.
template <typename F>
void readCatalogueOrExplain(FileSlot &slot, const QString &mameDir, const QString &what, F &&f)
{
    const FileSlotGuard guard(slot);
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
    } catch (const Failure &failure) {
        throw Failure(u"Kivrel could not %1. %2 Press \"Rebuild List\" on the Games page to have the emulator write "
                      "the game list again."_s.arg(what, failure.text()));
    }
    forEachDataLine(slot, std::forward<F>(f));
    slot.close();
}

} // namespace

QString catalogueFilePath(const QString &mameDir)
{
    return mameDir + u"QZFLIST.MGL"_s;
}

Listing readAllTitles(FileSlot &slot, const QString &mameDir)
{
    const FileSlotGuard guard(slot);
    Listing listing;
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
        forEachDataLine(slot,
                        [&listing](const DataLine &line) { listing.games.append(line.title.toString(), line.romSet); });
        slot.close();
    } catch (const Failure &failure) {
        listing.failure = failure.text(); // the titles read before the failure stay listed
    }
    listing.games.sortByTitle();
    return listing;
}

GameListing readAvailableGames(FileSlot &slot, const QString &mameDir)
{
    // One read of ROMS\ answers the archive test and finds the set folders; a set folder is read
    // only when a set has no archive.
    const DirectoryIndex roms(mameDir + u"ROMS\\"_s);
    GameListing games;
    QString archive; // the set's archive name, its storage reused
    readCatalogueOrExplain(slot, mameDir, u"list the available games"_s, [&](const DataLine &line) {
        archive.resize(0);
        archive.append(line.romSet).append(".zip"_L1);
        if (roms.hasFile(archive) || roms.folderHoldsFile(line.romSet))
            games.append(line.title.toString(), line.romSet);
    });
    games.sortByTitle();
    return games;
}

std::optional<QString> findRomSet(FileSlot &slot, const QString &mameDir, const QString &title)
{
    // Every line is read: the last line that carries the title gives its ROM set.
    std::optional<QString> romSet;
    readCatalogueOrExplain(slot, mameDir, u"look up the game \"%1\""_s.arg(title), [&](const DataLine &line) {
        if (line.title.size() == title.size() && line.title == title)
            romSet = line.romSet.toString();
    });
    return romSet;
}

bool isSetAvailable(const QString &mameDir, const QString &romSet)
{
    return !findFirstFile(mameDir + u"ROMS\\"_s + romSet + u".zip"_s).isEmpty();
}

} // namespace kivrel
