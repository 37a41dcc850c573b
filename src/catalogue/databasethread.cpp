#include "catalogue/databasethread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

struct DatabaseThread::Thread {
    QThread thread;
    std::unique_ptr<QObject> context = std::make_unique<QObject>(); // lives on the thread; the end's calls are its
    // Made on the caller's thread, moved to the database's, opened and deleted there.
    CacheStore *cache = nullptr;
    PlayerStore *player = nullptr;
};

DatabaseThread::DatabaseThread(const QString &folder, QObject *parent, int endWaitMs)
    : QObject(parent), m_thread(std::make_unique<Thread>()), m_endWaitMs(endWaitMs)
{
    Thread *t = m_thread.get();
    t->thread.setObjectName(u"Kivrel database"_s);
    t->cache = new CacheStore(folder);
    t->player = new PlayerStore(folder);
    // Said here, on the owner's thread, while the owner lives.
    connect(t->cache, &CacheStore::notice, this, &DatabaseThread::notice);
    connect(t->player, &PlayerStore::notice, this, &DatabaseThread::notice);
    t->cache->moveToThread(&t->thread);
    t->player->moveToThread(&t->thread);
    t->context->moveToThread(&t->thread);
    t->thread.start();
    // Both opened in one call, and what their opening has to say said at once.
    QMetaObject::invokeMethod(
        t->context.get(),
        [t] {
            t->player->open();
            t->cache->open();
            QStringList said{t->player->takeNotice(), t->cache->takeNotice()};
            said.removeAll(QString());
            if (!said.isEmpty())
                emit t->player->notice(said.join(u"\n\n"_s));
        },
        Qt::QueuedConnection);
}

DatabaseThread::~DatabaseThread()
{
    Thread *t = m_thread.get();
    disconnect(t->cache, nullptr, this, nullptr);
    disconnect(t->player, nullptr, this, nullptr);
    // The last call: everything given before it has run.
    QMetaObject::invokeMethod(
        t->context.get(),
        [t] {
            delete t->cache;
            delete t->player;
            t->thread.quit();
        },
        Qt::QueuedConnection);
    if (t->thread.wait(QDeadlineTimer(m_endWaitMs)))
        return;
    // The threads that did not end in time are kept, never freed: one that comes back still uses
    // its stores, up to the end of the process.
    try {
        const QMutexLocker lock(&leftLock());
        leftThreads().push_back(std::move(m_thread));
    } catch (const std::bad_alloc &) {
        (void)m_thread.release(); // not freed all the same
    }
}

QString DatabaseThread::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kivrel"_s;
}

CacheStore *DatabaseThread::cache() const
{
    return m_thread->cache;
}

PlayerStore *DatabaseThread::player() const
{
    return m_thread->player;
}

void DatabaseThread::finish()
{
    QSemaphore done;
    // The call's object is Qt's, freed once it has run.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    QMetaObject::invokeMethod(
        m_thread->context.get(), [&done] { done.release(); }, Qt::QueuedConnection);
    done.acquire();
}

std::vector<std::unique_ptr<DatabaseThread::Thread>> &DatabaseThread::leftThreads()
{
    static auto *const left = new std::vector<std::unique_ptr<Thread>>;
    return *left;
}

QMutex &DatabaseThread::leftLock()
{
    static auto *const lock = new QMutex;
    return *lock;
}

bool DatabaseThread::leftThreadsEnded(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const QMutexLocker lock(&leftLock());
    bool ended = true;
    for (const std::unique_ptr<Thread> &left : leftThreads())
        ended = left->thread.wait(deadline) && ended;
    return ended;
}

} // namespace kivrel
