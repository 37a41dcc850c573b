#include "catalogue/databaseworker.h"

#include <QSemaphore>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

DatabaseWorker::DatabaseWorker(const QString &folder, QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(u"Kivrel database"_s);
    m_queue = new QObject;
    m_queue->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_queue, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(m_queue, [this, folder] {
        m_database = std::make_unique<GameDatabase>(folder);
        if (const std::optional<QString> text = m_database->takeNotice())
            emit notice(*text);
    });
}

DatabaseWorker::~DatabaseWorker()
{
    // The last job: everything given before it has run.
    QMetaObject::invokeMethod(m_queue, [this] {
        m_database.reset();
        m_thread.quit();
    });
    m_thread.wait();
}

void DatabaseWorker::post(std::function<void(GameDatabase &)> job)
{
    QMetaObject::invokeMethod(m_queue, [this, job = std::move(job)] {
        job(*m_database);
        if (const std::optional<QString> text = m_database->takeNotice())
            emit notice(*text);
    });
}

void DatabaseWorker::finish()
{
    QSemaphore done;
    QMetaObject::invokeMethod(m_queue, [&done] { done.release(); });
    done.acquire();
}

} // namespace kivrel
