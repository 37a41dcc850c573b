#include "catalogue/catalogue.h"

#include "catalogue/catalogueline.h"
#include "catalogue/emulatortext.h"
#include "platform/codepage437.h"
#include "platform/dirindex.h"
#include "platform/failure.h"
#include "platform/filesearch.h"

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

namespace {

// Room for the games of a catalogue of this many bytes: a game's line takes some dozens of them.
void reserveFor(GameListing &games, qsizetype fileBytes)
{
    constexpr qsizetype kLineBytes = 40;
    games.reserve(fileBytes / kLineBytes + 16);
}

// Hands every data line of the open catalogue to f. The header and comments are passed over; a
// file that ends with them simply ends.
template <typename F>
void forEachDataLine(FileSlot &slot, F &&f)
{
    while (!slot.atEnd()) {
        const QByteArrayView line = slot.readLineBytes();
        if (isSkippedLine(line))
            continue;
        f(splitDataLine(line));
    }
}

// Reads the catalogue for a command that has no rebuild to fall back on, handing every data line
// to f, with room made in games for what it holds. A catalogue that cannot be opened fails with a
// text that says what could not be done and what helps; the file is closed again whatever happens.
template <typename F>
void readCatalogueOrExplain(FileSlot &slot, const QString &mameDir, GameListing &games, F &&f)
{
    const FileSlotGuard guard(slot);
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
    } catch (const Failure &failure) {
        throw Failure(QCoreApplication::translate("Catalogue",
                                                  "Kivrel could not list the available games. %1 Press "
                                                  "\"Rebuild List\" on the Games page to have the emulator "
                                                  "write the game list again.")
                          .arg(failure.text()));
    }
    reserveFor(games, slot.readSize());
    forEachDataLine(slot, std::forward<F>(f));
    slot.close();
}

} // namespace

QString catalogueFilePath(const QString &mameDir)
{
    return mameDir + u"QZFLIST.MGL"_s;
}

Listing readTitles(FileSlot &slot, const QString &mameDir, const QSet<QString> *leaveOut)
{
    const FileSlotGuard guard(slot);
    Listing listing;
    // A short file without a header may be the emulator's error text: judged as it is read.
    CatalogueErrorCheck errorCheck;
    bool judging = true;
    try {
        slot.openRead(catalogueFilePath(mameDir), Encoding::CodePage437);
        if (!leaveOut)
            reserveFor(listing.games, slot.readSize());
        while (!slot.atEnd()) {
            const QByteArrayView line = slot.readLineBytes();
            if (judging)
                judging = errorCheck.add(cp437::decode(line));
            if (isSkippedLine(line))
                continue;
            const DataLineBytes data = splitDataLine(line);
            if (!leaveOut || !leaveOut->contains(cp437::decode(data.romSet)))
                listing.games.append(data.title, data.romSet);
        }
        slot.close();
    } catch (const Failure &failure) {
        listing.failure = failure.text(); // the titles read before the failure stay listed
    }
    listing.emulatorError = errorCheck.text();
    return listing;
}

Listing readAllTitles(FileSlot &slot, const QString &mameDir)
{
    Listing listing = readTitles(slot, mameDir, nullptr);
    listing.games.sortByTitle();
    return listing;
}

AvailableListing readAvailableGames(FileSlot &slot, const QString &mameDir)
{
    // One read of ROMS\ answers the archive test and finds the set folders; a set folder is read
    // only when a set has no archive.
    const DirectoryIndex roms(mameDir + u"ROMS\\"_s);
    AvailableListing available;
    std::vector<bool> present;
    QString archive; // the set's archive name, its storage reused
    QString romSet;
    readCatalogueOrExplain(slot, mameDir, available.games, [&](const DataLineBytes &line) {
        cp437::decode(line.romSet, romSet);
        archive.resize(0);
        archive.append(romSet).append(".zip"_L1);
        present.push_back(roms.hasFile(archive) || roms.folderHoldsFile(romSet));
        available.games.append(line.title, line.romSet);
    });
    // The flags follow their games into the list's order.
    const std::vector<qsizetype> order = available.games.sortByTitle();
    available.present.reserve(present.size());
    for (const qsizetype row : order)
        available.present.push_back(present[std::size_t(row)]);
    return available;
}

std::vector<bool> presentSets(const GameListing &games, const QString &mameDir)
{
    const DirectoryIndex roms(mameDir + u"ROMS\\"_s);
    std::vector<bool> present;
    present.reserve(std::size_t(games.size()));
    QString archive;
    for (qsizetype game = 0; game < games.size(); ++game) {
        const QString &romSet = games.romSet(game);
        archive.resize(0);
        archive.append(romSet).append(".zip"_L1);
        present.push_back(roms.hasFile(archive) || roms.folderHoldsFile(romSet));
    }
    return present;
}

bool isSetAvailable(const QString &mameDir, const QString &romSet)
{
    return !findFirstFile(mameDir + u"ROMS\\"_s + romSet + u".zip"_s).isEmpty();
}

bool isSetAvailable(KeptDirectoryIndex &roms, const QString &mameDir, const QString &romSet)
{
    const QString archive = romSet + u".zip"_s;
    // A name one listing cannot answer for (a wildcard, a further level) is searched for anew.
    if (!DirectoryIndex::isPlainName(archive))
        return isSetAvailable(mameDir, romSet);
    return roms.of(mameDir + u"ROMS\\"_s).hasFile(archive);
}

} // namespace kivrel
