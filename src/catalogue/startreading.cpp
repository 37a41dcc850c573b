#include "catalogue/startreading.h"

#include "platform/failure.h"
#include "platform/fileslot.h"

#include <malloc.h>

namespace kivrel {

StartReading::StartReading(const QString &programDir)
    : m_programDir(programDir), m_location(m_locationRead.get_future()), m_listing(m_listingRead.get_future())
{
    m_thread = std::thread([this] {
        FileSlot slot;
        ReadLocation read;
        if (locationFileNotAFile(m_programDir).isNull() && locationFileExists(m_programDir)) {
            try {
                read.location = readLocationFile(slot, m_programDir, Location());
            } catch (const Failure &failure) {
                read.failure = failure.text();
            }
        }
        const QString mameDir = read.location ? read.location->folder() : QString();
        m_mameDir = mameDir;
        m_locationRead.set_value(std::move(read));
        if (mameDir.isEmpty()) {
            m_listingRead.set_value(std::nullopt);
            return;
        }
        Listing listing = readAllTitles(slot, mameDir);
        // What the reading left free on the heap (the large arrays go back on their own) is given
        // back to the system before the list is shown, not when the program next needs that much.
        malloc_trim(0);
        m_listingRead.set_value(std::move(listing));
    });
}

StartReading::~StartReading()
{
    m_thread.join();
}

std::optional<Location> StartReading::takeLocation(const QString &programDir)
{
    if (programDir != m_programDir || !m_location.valid())
        return std::nullopt;
    ReadLocation read = m_location.get();
    if (!read.failure.isEmpty())
        throw Failure(read.failure);
    return std::move(read.location);
}

std::optional<Listing> StartReading::takeListing(const QString &mameDir)
{
    if (!m_listing.valid())
        return std::nullopt;
    m_listing.wait();
    if (mameDir != m_mameDir)
        return std::nullopt;
    return m_listing.get();
}

} // namespace kivrel
