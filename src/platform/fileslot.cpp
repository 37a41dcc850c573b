#include "platform/fileslot.h"

#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

constexpr qint64 MiB = qint64(1024) * 1024;

enum class Access { Read, Write };

QString hostOrFail(const QString &dosPath, Access access)
{
    const bool read = access == Access::Read;
    if (dosPath.contains(QChar(0))) {
        throw Failure(
            (read ? QCoreApplication::translate(
                        "FileSlot", "Kivrel could not read the file %1: no file name can hold a NUL character.")
                  : QCoreApplication::translate(
                        "FileSlot", "Kivrel could not write the file %1: no file name can hold a NUL character."))
                .arg(dosPath));
    }
    const std::optional<QString> host = dos::toHost(dosPath);
    if (!host) {
        throw Failure(
            (read ? QCoreApplication::translate("FileSlot", "Kivrel could not read the file %1: only drive C: exists "
                                                            "here, and it is the root of the disk.")
                  : QCoreApplication::translate("FileSlot", "Kivrel could not write the file %1: only drive C: exists "
                                                            "here, and it is the root of the disk."))
                .arg(dosPath));
    }
    return *host;
}

bool isAscii(const char *data, qsizetype size)
{
    // Eight bytes at a time: no byte of an ASCII text has its top bit set.
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

// Why a file of this type is not read, or a null text for an ordinary file.
QString notOrdinary(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QCoreApplication::translate("FileSlot", "it is a folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate(
            "FileSlot", "it is a pipe (FIFO), not an ordinary file, and Kivrel reads only ordinary files");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate(
            "FileSlot", "it is a socket, not an ordinary file, and Kivrel reads only ordinary files");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate(
            "FileSlot", "it is a device, not an ordinary file, and Kivrel reads only ordinary files");
    return QCoreApplication::translate("FileSlot", "it is not an ordinary file, and Kivrel reads only ordinary files");
}

// The file at host opened for reading, when it is an ordinary file; -1 and why not (in the user's
// words) when it is not. Its type is looked at before it is opened (opening a device can do
// something of its own), and again once it is open, without waiting, in case it was replaced in
// between; info holds its status then.
int openOrdinary(const QString &host, struct stat &info, QString &why)
{
    const QByteArray name = QFile::encodeName(host);
    if (::stat(name.constData(), &info) != 0) {
        why = errno == ENOENT || errno == ENOTDIR ? QCoreApplication::translate("FileSlot", "it does not exist")
                                                  : qt_error_string(errno);
        return -1;
    }
    why = notOrdinary(info.st_mode);
    if (!why.isNull())
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = qt_error_string(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0)
        why = qt_error_string(errno);
    else
        why = notOrdinary(info.st_mode);
    if (!why.isNull()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Why a file could not be read, in the user's words.
Failure readFailure(const QString &dosPath, const QString &why)
{
    return Failure(QCoreApplication::translate("FileSlot", "Kivrel could not read the file %1: %2.")
                       .arg(dos::describe(dosPath), why));
}

QString tooLargeWhy(qint64 limit)
{
    if (limit >= MiB)
        return QCoreApplication::translate("FileSlot", "it holds more than %1 MiB, and Kivrel reads no file that large")
            .arg(limit / MiB);
    return QCoreApplication::translate("FileSlot", "it holds more than %1 bytes, and Kivrel reads no file that large")
        .arg(limit);
}

// The ordinary file at host opened for reading, and its status in info; throws when it is none.
int openOrFail(const QString &host, const QString &dosPath, struct stat &info)
{
    QString why;
    const int fd = openOrdinary(host, info, why);
    if (fd < 0)
        throw readFailure(dosPath, why);
    return fd;
}

// At most limit bytes of an open ordinary file of size bytes, read from where it stands (its
// start), the part asked for.
void readOpenFile(QByteArray &data, int fd, qint64 size, const QString &dosPath, qint64 limit, ReadPart part)
{
    const auto failure = [&dosPath](const QString &why) { return readFailure(dosPath, why); };
    limit = std::max<qint64>(limit, 0);
    const auto tooLarge = [limit] { return tooLargeWhy(limit); };
    if (part == ReadPart::Whole && size > limit)
        throw failure(tooLarge());
    if (part == ReadPart::Tail && size > limit && ::lseek(fd, size - limit, SEEK_SET) < 0)
        throw failure(qt_error_string(errno));

    // One byte more than the limit tells a file that grew past it while it was read.
    data.resize(std::clamp<qint64>(size + 1, 4096, limit + 1));
    qsizetype got = 0;
    for (;;) {
        if (got == qsizetype(data.size())) {
            if (got > limit)
                break;
            data.resize(std::min<qint64>(qint64(data.size()) * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(qsizetype(data.size()) - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw failure(qt_error_string(errno));
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit) {
        if (part == ReadPart::Whole)
            throw failure(tooLarge());
        got = limit; // a head keeps its first bytes; a tail that grew meanwhile, the bytes read first
    }
    data.resize(got);
}

// At most limit bytes of an ordinary file, the part asked for.
void readOrdinaryFile(QByteArray &data, const QString &host, const QString &dosPath, qint64 limit, ReadPart part)
{
    struct stat info {};
    const int fd = openOrFail(host, dosPath, info);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    readOpenFile(data, fd, qint64(info.st_size), dosPath, limit, part);
}

// A line that is not plain ASCII: UTF-8 when valid, else Latin-1.
QString decodeNonAscii(const char *data, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, size));
    if (decoder.hasError())
        return QString::fromLatin1(data, size);
    return text;
}

// True when the two open files hold the same bytes; both are read from their start.
bool sameBytes(int a, int b, qint64 size)
{
    constexpr qint64 kChunk = qint64(64) * 1024;
    QByteArray left(static_cast<qsizetype>(std::min(size, kChunk)), Qt::Uninitialized);
    QByteArray right(left.size(), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const auto want = static_cast<size_t>(std::min(size - at, kChunk));
        const ssize_t got = ::pread(a, left.data(), want, at);
        if (got <= 0 || ::pread(b, right.data(), static_cast<size_t>(got), at) != got ||
            std::memcmp(left.constData(), right.constData(), static_cast<size_t>(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

} // namespace

// A file written by replacing its directory entry: the bytes go to a new temporary file beside the
// target (made for this write alone, never through a link), which commit() renames over the
// target. A link in the target's place is replaced, never followed; an existing ordinary file's
// permissions carry over to the new one. A target that is already an ordinary file of its own
// holding exactly these bytes is left as it is: nothing is synced or renamed.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &target) : m_target(QFile::encodeName(target)) {}
    ~ReplacingFile() { cancel(); }
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open()
    {
        const qsizetype slash = m_target.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray() : m_target.left(slash + 1);
        const QByteArray name = m_target.mid(slash + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temp = folder + name + ".kv" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(m_temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return true;
            if (errno != EEXIST)
                break;
        }
        m_errno = errno;
        m_temp.clear();
        return false;
    }

    // All the bytes, or false with the reason kept.
    bool write(const char *data, qsizetype size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_errno = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }

    // Durability::Scratch: the bytes need not be on the disk before the new name is.
    bool commit(Durability durability = Durability::Synced)
    {
        if (m_fd < 0)
            return false;
        struct stat old {};
        if (::lstat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
            if (holdsTheSame(old)) {
                cancel();
                return true;
            }
            ::fchmod(m_fd, old.st_mode & 07777);
        }
        const bool synced = durability == Durability::Scratch || ::fdatasync(m_fd) == 0;
        int why = errno;
        const bool closed = ::close(m_fd) == 0;
        if (synced)
            why = errno;
        m_fd = -1;
        if (synced && closed && ::rename(m_temp.constData(), m_target.constData()) == 0) {
            m_temp.clear();
            return true;
        }
        m_errno = synced && closed ? errno : why;
        cancel();
        return false;
    }

    void cancel() noexcept
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_temp.isEmpty())
            ::unlink(m_temp.constData());
        m_temp.clear();
    }

    // True when the target (an ordinary file, as lstat found it) is a file of its own that holds
    // the bytes written.
    bool holdsTheSame(const struct stat &target) const
    {
        struct stat written {};
        if (target.st_nlink != 1 || ::fstat(m_fd, &written) != 0 || written.st_size != target.st_size)
            return false;
        const int fd = ::open(m_target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat opened {};
        const bool same = ::fstat(fd, &opened) == 0 && opened.st_ino == target.st_ino &&
                          opened.st_dev == target.st_dev && sameBytes(fd, m_fd, qint64(written.st_size));
        ::close(fd);
        return same;
    }

    // Why the last step failed, in the user's words.
    QString errorString() const
    {
        if (m_errno == ENOSPC || m_errno == EFBIG || m_errno == EDQUOT)
            return QCoreApplication::translate("FileSlot", "the disk is full, or the file may not grow any larger");
        return qt_error_string(m_errno);
    }

private:
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    int m_errno = 0;
};

QByteArray readFileBytes(const QString &dosPath, qint64 limit, ReadPart part)
{
    QByteArray data;
    readOrdinaryFile(data, hostOrFail(dosPath, Access::Read), dosPath, limit, part);
    return data;
}

OrdinaryFile::OrdinaryFile(const QString &hostPath)
{
    struct stat info {};
    m_fd = openOrdinary(hostPath, info, m_why);
    if (m_fd < 0)
        return;
    m_size = qint64(info.st_size);
    // Only the opening had to be kept from waiting: the readers it is handed to read the usual way.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
}

OrdinaryFile::OrdinaryFile(int folderFd, const char *name)
{
    m_fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        m_why = errno == ENOENT || errno == ENOTDIR ? QCoreApplication::translate("FileSlot", "it does not exist")
                                                    : qt_error_string(errno);
        return;
    }
    struct stat info {};
    m_why = ::fstat(m_fd, &info) != 0 ? qt_error_string(errno) : notOrdinary(info.st_mode);
    if (!m_why.isNull()) {
        ::close(std::exchange(m_fd, -1));
        return;
    }
    m_size = qint64(info.st_size);
}

OrdinaryFile::~OrdinaryFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OrdinaryFile::isAt(const QString &hostPath) const
{
    struct stat open {};
    struct stat there {};
    return m_fd >= 0 && ::fstat(m_fd, &open) == 0 && ::lstat(QFile::encodeName(hostPath).constData(), &there) == 0 &&
           open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

QByteArray readHeldFile(const OrdinaryFile &file, const QString &dosPath, qint64 limit)
{
    if (!file.isOpen())
        throw readFailure(dosPath, file.why());
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || ::lseek(file.fd(), 0, SEEK_SET) < 0)
        throw readFailure(dosPath, qt_error_string(errno));
    QByteArray data;
    readOpenFile(data, file.fd(), qint64(info.st_size), dosPath, limit, ReadPart::Whole);
    return data;
}

int OrdinaryFile::take()
{
    return std::exchange(m_fd, -1);
}

std::unique_ptr<QFile> OrdinaryFile::takeDevice()
{
    auto file = std::make_unique<QFile>();
    if (m_fd < 0 || !file->open(m_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return nullptr;
    m_fd = -1; // the device closes it
    return file;
}

void replaceFile(const QString &hostPath, const QByteArray &bytes, Durability durability)
{
    const auto failure = [&hostPath](const QString &why) {
        return Failure(QCoreApplication::translate("FileSlot", "Kivrel could not write the file %1: %2.")
                           .arg(dos::describe(dos::fromHost(hostPath)), why));
    };
    ReplacingFile file(hostPath);
    if (!file.open() || !file.write(bytes.constData(), bytes.size()) || !file.commit(durability))
        throw failure(file.errorString());
}

void appendToFile(const QString &hostPath, const QByteArray &bytes)
{
    const auto failure = [&hostPath](const QString &why) {
        return Failure(u"Kivrel could not write the file %1: %2."_s.arg(dos::describe(dos::fromHost(hostPath)), why));
    };
    const int fd = ::open(QFile::encodeName(hostPath).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw failure(qt_error_string(errno));
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw failure(u"it is no longer an ordinary file"_s);
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw failure(qt_error_string(n < 0 ? errno : ENOSPC));
        at += n;
    }
    if (::fdatasync(fd) != 0)
        throw failure(qt_error_string(errno));
}

void decodeLine(const char *data, qsizetype size, QString &into)
{
    if (isAscii(data, size))
        into = QLatin1StringView(data, size); // reuses the text's storage when it is large enough
    else
        into = decodeNonAscii(data, size);
}

QString decodeLine(const char *data, qsizetype size)
{
    return isAscii(data, size) ? QString::fromLatin1(data, size) : decodeNonAscii(data, size);
}

FileSlot::FileSlot() = default;
FileSlot::~FileSlot()
{
    release();
}

void FileSlot::requireFree(const QString &dosPath) const
{
    if (m_mode != Mode::Free) {
        throw Failure(
            QCoreApplication::translate("FileSlot", "Kivrel could not open the file %1: the file %2 is still open.")
                .arg(dosPath, m_path));
    }
}

void FileSlot::openRead(const QString &dosPath, Encoding encoding)
{
    requireFree(dosPath);
    const QString host = hostOrFail(dosPath, Access::Read);
    QByteArray data;
    readOrdinaryFile(data, host, dosPath, MaxFileBytes, ReadPart::Whole);
    // A byte-order mark from a text editor is no part of the first line.
    const qsizetype first = encoding == Encoding::Utf8 && data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // No line is longer than the file, and none is longer than the gap between two LFs around it
    // (a CR only ends one sooner): only a file with such a gap needs its lines counted exactly.
    const auto hasLongGap = [&data, first] {
        const char *bytes = data.constData();
        qsizetype pos = first;
        for (;;) {
            const void *lf = std::memchr(bytes + pos, '\n', static_cast<size_t>(data.size() - pos));
            const qsizetype end = lf ? static_cast<const char *>(lf) - bytes : data.size();
            if (end - pos > kMaxLineBytes)
                return true;
            if (!lf)
                return false;
            pos = end + 1;
        }
    };
    LineEnds ends;
    qsizetype pos = data.size() - first > kMaxLineBytes && hasLongGap() ? first : data.size();
    for (qsizetype number = 1; pos < data.size(); ++number) {
        const auto [length, next] = nextLine(data, pos, ends);
        if (length > kMaxLineBytes) {
            throw Failure(
                QCoreApplication::translate(
                    "FileSlot",
                    "Kivrel could not read the file %1: its line %2 is longer than %3 MiB, and Kivrel reads no "
                    "line that long.")
                    .arg(dos::describe(dosPath))
                    .arg(number)
                    .arg(kMaxLineBytes / MiB));
        }
        pos = next;
    }
    m_data = std::move(data);
    m_pos = first;
    m_ends = LineEnds{};
    m_encoding = encoding;
    m_path = dosPath;
    m_mode = Mode::Read;
}

void FileSlot::openWrite(const QString &dosPath, Encoding encoding)
{
    requireFree(dosPath);
    const QString host = hostOrFail(dosPath, Access::Write);
    const QFileInfo info(host);
    // A link in the file's place is replaced, whatever it points at; only a folder itself stays.
    if (info.isDir() && !info.isSymLink())
        throw Failure(QCoreApplication::translate("FileSlot", "Kivrel could not write the file %1: it is a folder.")
                          .arg(dos::describe(dosPath)));
    // The system's own word for a missing folder is "No such file or directory", which does not
    // say which is missing.
    if (!QFileInfo(info.absolutePath()).isDir()) {
        const QString folder = dosPath.left(std::max<qsizetype>(dosPath.lastIndexOf(u'\\'), 0));
        throw Failure(
            QCoreApplication::translate("FileSlot", "Kivrel could not write the file %1: its folder %2 does not exist.")
                .arg(dos::describe(dosPath), folder));
    }
    auto out = std::make_unique<ReplacingFile>(host);
    // Every line reaches the file at once, so that a short write (a full disk) shows as one.
    if (!out->open()) {
        throw Failure(QCoreApplication::translate("FileSlot", "Kivrel could not write the file %1: %2.")
                          .arg(dos::describe(dosPath), out->errorString()));
    }
    m_out = std::move(out);
    m_encoding = encoding;
    m_linesWritten = 0;
    m_path = dosPath;
    m_mode = Mode::Write;
}

bool FileSlot::atEnd() const
{
    return m_mode != Mode::Read || m_pos >= m_data.size();
}

QString FileSlot::readLine()
{
    QString line;
    readLine(line);
    return line;
}

std::pair<qsizetype, qsizetype> FileSlot::nextLine(const QByteArray &data, qsizetype pos, LineEnds &ends)
{
    const char *bytes = data.constData();
    const qsizetype size = data.size();
    const auto find = [&](char c) {
        const void *at = std::memchr(bytes + pos, c, static_cast<size_t>(size - pos));
        return at ? static_cast<const char *>(at) - bytes : size;
    };
    if (ends.cr < pos)
        ends.cr = find('\r');
    if (ends.lf < pos)
        ends.lf = find('\n');
    const qsizetype end = std::min(ends.cr, ends.lf);
    qsizetype next = end;
    if (end < size)
        next = bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? end + 2 : end + 1;
    return {end - pos, next};
}

void FileSlot::readLine(QString &line)
{
    const QByteArrayView bytes = readLineBytes();
    if (m_encoding == Encoding::CodePage437 && !isAscii(bytes.data(), bytes.size()))
        cp437::decode(bytes, line);
    else
        decodeLine(bytes.data(), bytes.size(), line); // ASCII reads the same in both, the fast way
}

QByteArrayView FileSlot::readLineBytes()
{
    if (m_mode != Mode::Read)
        throw Failure(
            QCoreApplication::translate("FileSlot", "Kivrel tried to read a line while no file was open for reading."));
    if (m_pos >= m_data.size())
        throw Failure(QCoreApplication::translate(
                          "FileSlot", "Kivrel could not read the file %1: it ended before the line Kivrel expected.")
                          .arg(m_path));
    const auto [length, next] = nextLine(m_data, m_pos, m_ends);
    const char *begin = m_data.constData() + m_pos;
    m_pos = next;
    return {begin, length};
}

void FileSlot::writeLine(const QString &line)
{
    if (m_mode != Mode::Write)
        throw Failure(QCoreApplication::translate("FileSlot",
                                                  "Kivrel tried to write a line while no file was open for writing."));
    ++m_linesWritten;
    QByteArray bytes;
    if (m_encoding == Encoding::CodePage437) {
        std::optional<QByteArray> dosBytes = cp437::encode(line);
        if (!dosBytes) {
            const QString character = cp437::characterAt(line, cp437::firstUnencodable(line));
            const QString path = m_path;
            const qsizetype number = m_linesWritten;
            release();
            throw Failure(QCoreApplication::translate(
                              "FileSlot",
                              "Kivrel could not write the file %1: its line %2 holds \"%3\", which DOS (code page 437) "
                              "cannot hold. The file was left as it was.")
                              .arg(dos::describe(path))
                              .arg(number)
                              .arg(character));
        }
        bytes = std::move(*dosBytes);
    } else {
        bytes = line.toUtf8();
    }
    bytes.append("\r\n", 2);
    if (!m_out->write(bytes.constData(), bytes.size())) {
        const QString why = m_out->errorString();
        const QString path = m_path;
        release();
        throw Failure(QCoreApplication::translate(
                          "FileSlot", "Kivrel could not write the file %1: %2. The file was left as it was.")
                          .arg(dos::describe(path), why));
    }
}

void FileSlot::writeFile(const QString &dosPath, const QStringList &lines, Encoding encoding)
{
    openWrite(dosPath, encoding);
    for (const QString &line : lines)
        writeLine(line);
    close();
}

void FileSlot::close()
{
    if (m_mode == Mode::Write) {
        const bool ok = m_out->commit();
        const QString why = m_out->errorString();
        const QString path = m_path;
        release();
        if (!ok) {
            throw Failure(QCoreApplication::translate(
                              "FileSlot", "Kivrel could not write the file %1: %2. The file was left as it was.")
                              .arg(dos::describe(path), why));
        }
        return;
    }
    release();
}

void FileSlot::release() noexcept
{
    m_out.reset(); // an uncommitted temporary file goes with it
    m_data = QByteArray();
    m_pos = 0;
    m_ends = LineEnds{};
    m_linesWritten = 0;
    m_path.clear();
    m_mode = Mode::Free;
}

} // namespace kivrel
