#include "platform/mirrorlog.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivrel {

namespace {

constexpr QByteArrayView kMagic = "KVMIRROR";

} // namespace

EmulatorEnd readMirrorLog(QByteArrayView log)
{
    if (log.size() < kMirrorLogHeaderBytes || !log.startsWith(kMagic) || log.at(14) != '\r' || log.at(15) != '\n')
        return {};
    const auto byte = [&log](qsizetype i) { return static_cast<unsigned char>(log.at(i)); };
    const unsigned ended = byte(8);
    const unsigned wrapped = byte(10);
    if (ended > 1 || wrapped > 1 || byte(11) != 0)
        return {};
    EmulatorEnd end;
    if (ended == 1)
        end.exitCode = byte(9);
    end.outputCut = wrapped == 1;
    const qsizetype place = byte(12) | (byte(13) << 8);
    if (place >= kMirrorLogRingBytes)
        return end;
    const QByteArrayView ring =
        log.sliced(kMirrorLogHeaderBytes).first(qMin(log.size() - kMirrorLogHeaderBytes, kMirrorLogRingBytes));
    if (wrapped == 0) {
        end.output = ring.first(qMin(place, ring.size())).toByteArray();
    } else if (place <= ring.size()) {
        end.output = ring.sliced(place).toByteArray() + ring.first(place).toByteArray();
    }
    return end;
}

EmulatorEnd readMirrorLogFile(const QString &hostPath)
{
    const QByteArray name = QFile::encodeName(hostPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(kMirrorLogHeaderBytes + kMirrorLogRingBytes);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    return readMirrorLog(bytes);
}

} // namespace kivrel
