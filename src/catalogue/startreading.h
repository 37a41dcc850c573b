#pragma once

#include "catalogue/catalogue.h"
#include "settings/location.h"

#include <QString>

#include <future>
#include <optional>
#include <thread>

namespace kivrel {

// The start's first reading, begun on a thread of its own while the window is being built: the
// location file of the program's folder and the catalogue of the folder it names, each read once
// and exactly as the start reads them. The start takes what was read in place of reading it.
class StartReading {
public:
    // Begins at once. Nothing is read when something other than an ordinary file stands at the
    // location file's place, or nothing does: the start's own road deals with that.
    explicit StartReading(const QString &programDir);
    ~StartReading();
    StartReading(const StartReading &) = delete;
    StartReading &operator=(const StartReading &) = delete;

    // The location file of programDir read over an empty location, once; nullopt when it was not
    // read ahead (or was taken already, or is another folder's). Throws the reading's Failure.
    std::optional<Location> takeLocation(const QString &programDir);
    // The catalogue of mameDir as readAllTitles gives it, once; nullopt when it was not read ahead
    // for that folder.
    std::optional<Listing> takeListing(const QString &mameDir);

private:
    struct ReadLocation {
        std::optional<Location> location;
        QString failure; // why it could not be read; empty when it was
    };
    QString m_programDir;
    std::promise<ReadLocation> m_locationRead;
    std::future<ReadLocation> m_location;
    std::promise<std::optional<Listing>> m_listingRead;
    std::future<std::optional<Listing>> m_listing;
    QString m_mameDir; // the folder of the listing read ahead, set before m_listing is ready
    std::thread m_thread;
};

} // namespace kivrel
