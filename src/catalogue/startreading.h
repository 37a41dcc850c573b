#pragma once

#include "catalogue/catalogue.h"
#include "settings/location.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace kivrel {

// The start's first reading, begun on a worker (QtConcurrent, the global pool) while the window is
// being built: the location file of the program's folder and the catalogue of the folder it names,
// each read once and exactly as the start reads them. The start takes what was read in place of
// reading it. Every object of this class is used from one thread (the start's); what the worker
// read comes to it through the futures alone.
class StartReading {
public:
    // Begins at once. Nothing is read when something other than an ordinary file stands at the
    // location file's place, or nothing does: the start's own road deals with that.
    explicit StartReading(const QString &programDir);
    // Waits for the reading to end.
    ~StartReading();
    StartReading(const StartReading &) = delete;
    StartReading &operator=(const StartReading &) = delete;

    // The location file of programDir read over an empty location, once; nullopt when it was not
    // read ahead (or was taken already, or is another folder's), and when it could not be read (the
    // start reads it again and says why, in the player's language).
    std::optional<Location> takeLocation(const QString &programDir);
    // The catalogue of mameDir as readAllTitles gives it, once; nullopt when it was not read ahead
    // for that folder.
    std::optional<Listing> takeListing(const QString &mameDir);

private:
    struct ReadLocation {
        std::optional<Location> location;
        QString failure; // why it could not be read; empty when it was
    };
    struct ReadListing {
        QString mameDir;                // the folder the location named; empty when none
        std::optional<Listing> listing; // its catalogue, when there was a folder
    };
    QString m_programDir;
    // The location file, read first.
    QFuture<ReadLocation> m_location;
    bool m_locationTaken = false;
    // The catalogue, read by the location's continuation on the pool. Shared, so that a look at
    // its folder copies nothing; nothing else touches it once the future has it.
    QFuture<std::shared_ptr<ReadListing>> m_listing;
    bool m_listingTaken = false;
};

} // namespace kivrel
