#include "catalogue/startreading.h"

#include "platform/failure.h"
#include "platform/fileslot.h"
#include "platform/workerpool.h"

#include <QtConcurrent/QtConcurrentRun>

#include <malloc.h>

namespace kivrel {

StartReading::StartReading(const QString &programDir) : m_programDir(programDir)
{
    // The location file first, then, on the pool again (never on the thread that attaches the
    // continuation, even when the location is read by then), the catalogue of the folder it names.
    m_location = QtConcurrent::run(&workerPool(), [programDir] {
        FileSlot slot;
        ReadLocation read;
        if (locationFileNotAFile(programDir).isNull() && locationFileExists(programDir)) {
            try {
                read.location = readLocationFile(slot, programDir, Location());
            } catch (const Failure &failure) {
                read.failure = failure.text();
            }
        }
        return read;
    });
    m_listing = m_location.then(&workerPool(), [](const ReadLocation &location) {
        auto read = std::make_shared<ReadListing>();
        if (location.location)
            read->mameDir = location.location->folder();
        if (read->mameDir.isEmpty())
            return read;
        FileSlot slot;
        read->listing = readAllTitles(slot, read->mameDir);
        // What the reading left free on the heap (the large arrays go back on their own) is given
        // back to the system before the list is shown, not when the program next needs that much.
        malloc_trim(0);
        return read;
    });
}

StartReading::~StartReading()
{
    // The catalogue's reading comes after the location's: its end is the end of both. What went
    // wrong in it was the start's to hear, through take…(); here it is only waited for.
    try {
        m_listing.waitForFinished();
    } catch (...) {
        // thrown again from the future, which nobody takes now
    }
}

std::optional<Location> StartReading::takeLocation(const QString &programDir)
{
    if (programDir != m_programDir || m_locationTaken)
        return std::nullopt;
    m_locationTaken = true;
    // A copy: the catalogue's reading is given the same result.
    ReadLocation read = m_location.result();
    // The reading began before the catalogues of the player's language were loaded: a file that
    // could not be read is read again by the start, which says why in that language.
    if (!read.failure.isEmpty())
        return std::nullopt;
    return std::move(read.location);
}

std::optional<Listing> StartReading::takeListing(const QString &mameDir)
{
    if (m_listingTaken)
        return std::nullopt;
    const std::shared_ptr<ReadListing> read = m_listing.result();
    if (mameDir != read->mameDir)
        return std::nullopt;
    m_listingTaken = true;
    return std::move(read->listing);
}

} // namespace kivrel
