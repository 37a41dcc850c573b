#pragma once

#include "catalogue/gamedatabase.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMutex;

namespace kivrel {

// The one thread that owns Kivrel's database. Every read and write is a job on its queue, run in
// the order given; what a job answers comes back as a QFuture, continued on the asker's thread
// with .then(context, …), so that no caller ever waits on the files. What the user should be told
// about the database comes as notice(), once, whichever job found it.
class DatabaseWorker : public QObject {
    Q_OBJECT

public:
    // How long the end waits for the thread to run what is queued.
    static constexpr int kEndWaitMs = 3000;

    // Starts the thread and opens the database in the folder on it.
    explicit DatabaseWorker(const QString &folder, QObject *parent = nullptr);
    // Runs what is queued, closes the database (writing the player's waiting changes) and ends the
    // thread, waiting at most kEndWaitMs for all that. A thread that has not ended by then (a job
    // stuck on a file or a lock) is left to itself: should it come back, it still runs the jobs
    // given and closes the database, its notices going nowhere; otherwise the end of the process
    // ends it.
    ~DatabaseWorker() override;
    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    // Runs the job on the database's thread, after every job given before it.
    void post(std::function<void(GameDatabase &)> job);

    // The same, for a job with an answer.
    template <typename Result>
    QFuture<Result> ask(std::function<Result(GameDatabase &)> job)
    {
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        QFuture<Result> answer = promise->future();
        post([promise, job = std::move(job)](GameDatabase &database) {
            promise->addResult(job(database));
            promise->finish();
        });
        return answer;
    }

    // Waits until every job given so far has run (the end of a session, tests).
    void finish();

    // Waits at most waitMs for the threads left to themselves at a worker's end (above) to end,
    // so that one that came back finishes closing its database before the process ends; false
    // when one is still stuck.
    static bool leftThreadsEnded(int waitMs);

signals:
    // Emitted on the database's thread.
    void notice(const QString &text);

private:
    // The thread, its queue and the database: the jobs' own, kept until the thread has ended.
    struct Thread;
    std::unique_ptr<Thread> m_thread;
    static std::vector<std::unique_ptr<Thread>> &leftThreads();
    static QMutex &leftLock();
};

} // namespace kivrel
