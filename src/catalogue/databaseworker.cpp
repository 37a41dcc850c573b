#include "catalogue/databaseworker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <new>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A job on the database's queue: a call to make on its thread.
class Job final : public QEvent {
public:
    explicit Job(std::function<void()> call) : QEvent(eventType()), call(std::move(call)) {}
    static QEvent::Type eventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    const std::function<void()> call;
};

// Lives on the database's thread and makes the calls of the jobs posted to it, in their order.
class Queue final : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() != Job::eventType())
            return QObject::event(event);
        static_cast<const Job *>(event)->call();
        return true;
    }
};

// The event queue owns the job until its call is made.
void enqueue(QObject *queue, std::function<void()> call)
{
    QCoreApplication::postEvent(queue, new Job(std::move(call)));
}

} // namespace

// Everything a job reaches, in one place that outlives the worker when the thread does not end in
// time.
struct DatabaseWorker::Thread {
    QThread thread;
    std::unique_ptr<QObject> queue = std::make_unique<Queue>(); // lives on the thread; jobs are calls to it
    std::unique_ptr<GameDatabase> database;
    QMutex ownerLock;
    DatabaseWorker *owner = nullptr; // whose notice() tells the user; null once the worker is gone

    // Passes on what the database has to say, while there is a worker to say it.
    void tellNotice()
    {
        const std::optional<QString> text = database->takeNotice();
        const QMutexLocker lock(&ownerLock);
        if (text && owner)
            emit owner->notice(*text);
    }
};

DatabaseWorker::DatabaseWorker(const QString &folder, QObject *parent)
    : QObject(parent), m_thread(std::make_unique<Thread>())
{
    Thread *t = m_thread.get();
    t->owner = this;
    t->thread.setObjectName(u"Kivrel database"_s);
    t->queue->moveToThread(&t->thread);
    t->thread.start();
    enqueue(t->queue.get(), [t, folder] {
        t->database = std::make_unique<GameDatabase>(folder);
        t->tellNotice();
    });
}

DatabaseWorker::~DatabaseWorker()
{
    Thread *t = m_thread.get();
    {
        const QMutexLocker lock(&t->ownerLock);
        t->owner = nullptr;
    }
    // The last job: everything given before it has run.
    enqueue(t->queue.get(), [t] {
        t->database.reset();
        t->thread.quit();
    });
    if (t->thread.wait(QDeadlineTimer(kEndWaitMs)))
        return; // the queue goes with the rest: its thread has ended, nothing is queued for it
    // The threads that did not end in time are kept, never freed: one that comes back still uses
    // its queue and its database, up to the end of the process.
    try {
        const QMutexLocker lock(&leftLock());
        leftThreads().push_back(std::move(m_thread));
    } catch (const std::bad_alloc &) {
        (void)m_thread.release(); // not freed all the same
    }
}

std::vector<std::unique_ptr<DatabaseWorker::Thread>> &DatabaseWorker::leftThreads()
{
    static auto *const left = new std::vector<std::unique_ptr<Thread>>;
    return *left;
}

QMutex &DatabaseWorker::leftLock()
{
    static auto *const lock = new QMutex;
    return *lock;
}

bool DatabaseWorker::leftThreadsEnded(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const QMutexLocker lock(&leftLock());
    bool ended = true;
    for (const std::unique_ptr<Thread> &left : leftThreads())
        ended = left->thread.wait(deadline) && ended;
    return ended;
}

void DatabaseWorker::post(std::function<void(GameDatabase &)> job)
{
    Thread *t = m_thread.get();
    enqueue(t->queue.get(), [t, job = std::move(job)] {
        job(*t->database);
        t->tellNotice();
    });
}

void DatabaseWorker::finish()
{
    QSemaphore done;
    enqueue(m_thread->queue.get(), [&done] { done.release(); });
    done.acquire();
}

} // namespace kivrel
