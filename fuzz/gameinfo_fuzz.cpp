// The game information reader: any bytes read as "-listinfo" and as "-listclones" output without a
// crash, and what is read keeps to the reader's bounds; reading the same bytes twice gives the same.
// The support files' readers (catver.ini, history.dat) read the same bytes within their bounds.
#include "fuzzsupport.h"

#include "catalogue/gameinfo.h"
#include "catalogue/supportfiles.h"

using namespace kivrel;

namespace {

void checkBounds(const InfoListing &listing)
{
    fuzz::require(std::ssize(listing.games) <= kMaxGames, "more sets than the limit");
    for (const GameInfo &g : listing.games) {
        fuzz::require(!g.name.isEmpty(), "a set without a name");
        fuzz::require(g.name.size() <= kMaxNameBytes, "a set name over the limit");
        fuzz::require(g.description.size() <= kMaxTextChars, "a title over the limit");
        fuzz::require(g.manufacturer.size() <= kMaxTextChars, "a maker over the limit");
        fuzz::require(g.history.size() <= kMaxHistoryChars, "a history text over the limit");
        fuzz::require(g.control.size() <= 32 && g.orientation.size() <= 16, "a control or screen over the limit");
        fuzz::require(g.players >= 0 && g.players <= 255, "a player count out of bounds");
        fuzz::require(std::ssize(g.roms) <= kMaxRomsPerGame, "more ROM files than the limit");
        for (const RomFile &r : g.roms) {
            fuzz::require(!r.name.isEmpty() && r.name.size() <= kMaxNameBytes, "a ROM file name out of bounds");
            fuzz::require(r.merge.size() <= kMaxNameBytes, "a merge name over the limit");
            fuzz::require(r.size >= -1, "a negative size");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const InfoListing info = parseListInfo(bytes);
    checkBounds(info);
    fuzz::require(info.source == InfoSource::ListInfo, "an information listing read as another kind");
    fuzz::require(parseListInfo(bytes).games == info.games, "the same bytes read differently");
    const InfoListing clones = parseListClones(bytes);
    checkBounds(clones);
    for (const GameInfo &g : clones.games)
        fuzz::require(!g.cloneOf.isEmpty() && g.roms.empty(), "a clone without its parent");

    const CategoryFile categories = CategoryFile::parse(bytes.toByteArray());
    fuzz::require(categories.categories().size() <= 0xFFFF, "more categories than can be numbered");
    for (const GameInfo &g : info.games) {
        const int category = categories.categoryOf(g.name);
        fuzz::require(category >= -1 && category < categories.categories().size(), "a category out of the list");
    }
    const HistoryFile history = HistoryFile::parse(bytes);
    fuzz::require(history.size() <= kMaxGames, "more histories than the limit");
    for (const GameInfo &g : info.games)
        fuzz::require(history.textOf(g.name).size() <= kMaxHistoryChars, "a history text over the limit");
    return 0;
}
