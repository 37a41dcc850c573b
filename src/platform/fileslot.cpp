#include "platform/fileslot.h"

#include "platform/dospath.h"
#include "platform/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

QString hostOrFail(const QString &dosPath, const QString &action)
{
    if (dosPath.contains(QChar(0)))
        throw Failure(
            u"Kivrel could not %1 the file %2: no file name can hold a NUL character."_s.arg(action, dosPath));
    const std::optional<QString> host = dos::toHost(dosPath);
    if (!host) {
        throw Failure(
            u"Kivrel could not %1 the file %2: only drive C: exists here, and it is the root of the disk."_s.arg(
                action, dosPath));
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

// A line that is not plain ASCII: UTF-8 when valid, else Latin-1.
QString decodeNonAscii(const char *data, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, size));
    if (decoder.hasError())
        return QString::fromLatin1(data, size);
    return text;
}

} // namespace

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
        throw Failure(u"Kivrel could not open the file %1: the file %2 is still open."_s.arg(dosPath, m_path));
    }
}

void FileSlot::openRead(const QString &dosPath)
{
    requireFree(dosPath);
    const QString host = hostOrFail(dosPath, u"read"_s);
    const QFileInfo info(host);
    if (!info.exists())
        throw Failure(u"Kivrel could not read the file %1: it does not exist."_s.arg(dos::describe(dosPath)));
    if (info.isDir())
        throw Failure(u"Kivrel could not read the file %1: it is a folder."_s.arg(dos::describe(dosPath)));
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure(u"Kivrel could not read the file %1: %2."_s.arg(dos::describe(dosPath), file.errorString()));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Failure(u"Kivrel could not read the file %1: %2."_s.arg(dos::describe(dosPath), file.errorString()));
    }
    m_data = std::move(data);
    m_pos =
        m_data.startsWith("\xEF\xBB\xBF") ? 3 : 0; // a byte-order mark from a text editor is no part of the first line
    m_path = dosPath;
    m_mode = Mode::Read;
}

void FileSlot::openWrite(const QString &dosPath)
{
    requireFree(dosPath);
    const QString host = hostOrFail(dosPath, u"write"_s);
    if (QFileInfo(host).isDir())
        throw Failure(u"Kivrel could not write the file %1: it is a folder."_s.arg(dos::describe(dosPath)));
    auto out = std::make_unique<QSaveFile>(host);
    // Unbuffered, so that every line reaches the file at once and a short write (a full disk)
    // shows as one: a buffered write can lose its tail at the final flush without an error.
    if (!out->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw Failure(u"Kivrel could not write the file %1: %2."_s.arg(dos::describe(dosPath), out->errorString()));
    }
    m_out = std::move(out);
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

void FileSlot::readLine(QString &line)
{
    if (m_mode != Mode::Read)
        throw Failure(u"Kivrel tried to read a line while no file was open for reading."_s);
    if (m_pos >= m_data.size())
        throw Failure(u"Kivrel could not read the file %1: it ended before the line Kivrel expected."_s.arg(m_path));
    const char *begin = m_data.constData() + m_pos;
    const qsizetype left = m_data.size() - m_pos;
    const void *nl = std::memchr(begin, '\n', static_cast<size_t>(left));
    qsizetype length = nl ? static_cast<const char *>(nl) - begin : left;
    m_pos += nl ? length + 1 : length;
    if (nl && length > 0 && begin[length - 1] == '\r')
        --length;
    decodeLine(begin, length, line);
}

void FileSlot::writeLine(const QString &line)
{
    if (m_mode != Mode::Write)
        throw Failure(u"Kivrel tried to write a line while no file was open for writing."_s);
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n", 2);
    const qint64 written = m_out->write(bytes);
    if (written != bytes.size()) {
        // A short write without an error of its own is a file that could not grow.
        const QString why = written >= 0 && m_out->error() == QFileDevice::NoError
                                ? u"the disk is full, or the file may not grow any larger"_s
                                : m_out->errorString();
        const QString path = m_path;
        release();
        throw Failure(
            u"Kivrel could not write the file %1: %2. The file was left as it was."_s.arg(dos::describe(path), why));
    }
}

void FileSlot::writeFile(const QString &dosPath, const QStringList &lines)
{
    openWrite(dosPath);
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
            throw Failure(u"Kivrel could not write the file %1: %2. The file was left as it was."_s.arg(
                dos::describe(path), why));
        }
        return;
    }
    release();
}

void FileSlot::release() noexcept
{
    if (m_out) {
        m_out->cancelWriting();
        m_out.reset();
    }
    m_data = QByteArray();
    m_pos = 0;
    m_path.clear();
    m_mode = Mode::Free;
}

} // namespace kivrel
