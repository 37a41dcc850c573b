#include "platform/workerpool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QThreadPool &workerPool()
{
    // Destroyed as the program ends, waiting for what it runs, as Qt's global pool is.
    static QThreadPool pool;
    static const bool made = [] {
        pool.setObjectName(u"Kivrel workers"_s);
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return true;
    }();
    (void)made;
    return pool;
}

} // namespace kivrel
