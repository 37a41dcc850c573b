#include "fuzzsupport.h"

#include "platform/dospath.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::fuzz {

World &World::get()
{
    static World world;
    return world;
}

QString World::programDos() const
{
    return dos::fromHost(m_program.path());
}

QString World::emuDos() const
{
    return dos::fromHost(m_emu.path()) + u'\\';
}

void World::write(const QString &hostPath, const uint8_t *data, size_t size) const
{
    QFile file(hostPath);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input file");
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
}

QByteArray World::read(const QString &hostPath) const
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace kivrel::fuzz
