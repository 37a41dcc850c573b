/*
 * Loads the mirror program from the Qt resources at the first call and keeps that result, even an
 * empty one.
 */
#include "platform/outputmirror.h"

#include <QFile>

namespace kivrel {

QByteArray outputMirrorProgram()
{
    static const QByteArray bytes = [] {
        QFile program(QStringLiteral(":/dos/KVMIRROR.COM"));
        return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
    }();
    return bytes;
}

} // namespace kivrel
