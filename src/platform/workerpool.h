#pragma once

#include <QThreadPool>

#include <utility>

namespace kivrel {

// The threads Kivrel's own work away from the window runs on (readings, parsings, gatherings,
// writings): apart from Qt's global pool, which Qt's painting uses itself to scale and convert
// images, so that a paint never waits for a reading to end. As many threads as the machine has
// cores; waited for as the program ends.
QThreadPool &workerPool();

// Lets go of a value on a worker: freeing a large table (every text and array of 40,000 games'
// information, say) is then not paid on the caller's thread. A value others share is only
// released there.
template <typename T>
void letGoOnWorker(T value)
{
    workerPool().start([held = std::move(value)]() mutable { [[maybe_unused]] const T gone = std::move(held); });
}

} // namespace kivrel
