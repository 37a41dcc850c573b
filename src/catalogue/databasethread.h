#pragma once

#include "catalogue/cachestore.h"
#include "catalogue/playerstore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QMutex;

namespace kivrel {

// The one thread that owns Kivrel's two stores: the cache (CacheStore) and the player's own
// (PlayerStore), both opened on it as it starts (the player's first: an older cache hands the
// player's records over to it). Callers reach a store by a queued QMetaObject::invokeMethod on it,
// run there in the order given, and take its answers from its signals; nobody waits on the files.
// What the stores have to tell the user comes as notice(), on the owner's thread.
class DatabaseThread : public QObject {
    Q_OBJECT

public:
    // How long the end waits, unless told otherwise, for the thread to run what is queued.
    static constexpr int kEndWaitMs = 3000;

    // Starts the thread and opens the stores of the folder on it. endWaitMs bounds the wait at
    // the end (tests give a short one).
    explicit DatabaseThread(const QString &folder, QObject *parent = nullptr, int endWaitMs = kEndWaitMs);
    // Runs what is queued, ends the stores (the player's writing its waiting changes) and the
    // thread, waiting at most the end's bound for all that. A thread that has not ended by then (a
    // call stuck on a file or a lock) is left to itself: should it come back, it still runs the
    // calls given and ends the stores, its notices going nowhere; otherwise the end of the process
    // ends it.
    ~DatabaseThread() override;
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    // Bounds the wait at the end otherwise (tests of a stuck thread give a short one).
    void setEndWaitMs(int endWaitMs) { m_endWaitMs = endWaitMs; }

    // "<the user's data folder>/Kivrel" (on Linux ~/.local/share/Kivrel).
    static QString defaultFolder();

    // The stores, living on the thread: call their verbs there (QMetaObject::invokeMethod) and
    // connect to their signals; never call them from another thread.
    CacheStore *cache() const;
    PlayerStore *player() const;

    // Waits until everything given to the stores so far has run: for tests and benchmarks only,
    // never on the window's thread.
    void finish();

    // Waits at most waitMs for the threads left to themselves at an end (above) to end, so that
    // one that came back finishes closing its stores before the process ends; false when one is
    // still stuck.
    static bool leftThreadsEnded(int waitMs);

signals:
    void notice(const QString &text);

private:
    // The thread and its stores, kept until the thread has ended.
    struct Thread;
    std::unique_ptr<Thread> m_thread;
    int m_endWaitMs;
    static std::vector<std::unique_ptr<Thread>> &leftThreads();
    static QMutex &leftLock();
};

} // namespace kivrel
