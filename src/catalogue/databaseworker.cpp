#include "catalogue/databaseworker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSemaphore>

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

DatabaseWorker::DatabaseWorker(const QString &folder, QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(u"Kivrel database"_s);
    m_queue = new Queue;
    m_queue->moveToThread(&m_thread);
    m_thread.start();
    enqueue(m_queue, [this, folder] {
        m_database = std::make_unique<GameDatabase>(folder);
        if (const std::optional<QString> text = m_database->takeNotice())
            emit notice(*text);
    });
}

DatabaseWorker::~DatabaseWorker()
{
    // The last job: everything given before it has run.
    enqueue(m_queue, [this] {
        m_database.reset();
        m_thread.quit();
    });
    m_thread.wait();
    delete m_queue; // its thread has ended: nothing is queued for it any more
}

void DatabaseWorker::post(std::function<void(GameDatabase &)> job)
{
    enqueue(m_queue, [this, job = std::move(job)] {
        job(*m_database);
        if (const std::optional<QString> text = m_database->takeNotice())
            emit notice(*text);
    });
}

void DatabaseWorker::finish()
{
    QSemaphore done;
    enqueue(m_queue, [&done] { done.release(); });
    done.acquire();
}

} // namespace kivrel
