#include "support/tempdir.h"

#include "platform/dospath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::test {

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

TempDosDir::TempDosDir()
{
    m_dir.setAutoRemove(true);
}

QString TempDosDir::host(const QString &relative) const
{
    QString path = m_dir.path();
    if (!relative.isEmpty())
        path += u'/' + QString(relative).replace(u'\\', u'/');
    return path;
}

QString TempDosDir::dos(const QString &relative) const
{
    QString path = dos::fromHost(m_dir.path());
    if (!relative.isEmpty())
        path += u'\\' + QString(relative).replace(u'/', u'\\');
    return path;
}

void TempDosDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString path = host(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file");
}

QByteArray TempDosDir::read(const QString &relative) const
{
    QFile file(host(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TempDosDir::exists(const QString &relative) const
{
    return QFileInfo::exists(host(relative));
}

void TempDosDir::mkdir(const QString &relative) const
{
    QDir().mkpath(host(relative));
}

ReadOnlyFolder::ReadOnlyFolder(const QString &hostPath) : m_path(hostPath)
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (::geteuid() == 0)
        m_immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, m_path}) == 0;
    // Whether it worked is tried, not assumed.
    QFile probe(m_path + u"/.probe"_s);
    m_active = !probe.open(QIODevice::WriteOnly);
    if (!m_active)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        QProcess::execute(u"chattr"_s, {u"-i"_s, m_path});
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

PrivateFifo::PrivateFifo(const QString &hostPath, int boundMs) : m_path(QFile::encodeName(hostPath))
{
    QDir().mkpath(QFileInfo(hostPath).path());
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_watch = std::thread([this, boundMs] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (!m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Opening the writing end without waiting succeeds only while a reader waits.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                ++m_freed;
            }
        }
    });
}

PrivateFifo::~PrivateFifo()
{
    m_stop = true;
    if (m_watch.joinable())
        m_watch.join();
}

bool waitForFile(const QString &path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace kivrel::test
