#include "platform/dirindex.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"

#include <QDateTime>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends the folded form of an ASCII text, byte for byte; no table for the rest of Unicode.
template <typename Char, typename Out>
void appendAsciiFolded(const Char *text, std::size_t length, Out &out)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char>(text[i]);
        out.push_back((c >= 'A' && c <= 'Z') ? char(c + 32) : c);
    }
}

// A name's folded form as the index keys it: the case-folded text in UTF-8.
template <typename Out>
void appendFolded(QStringView name, Out &out)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        appendAsciiFolded(name.utf16(), std::size_t(name.size()), out);
        return;
    }
    const QByteArray folded = name.toString().toCaseFolded().toUtf8();
    out.append(folded.constData(), std::size_t(folded.size()));
}

// The slot a folded name hashes to. A set's archive and its folder ("pacman.zip", "pacman") hash
// alike, so that asking for the folder after the archive finds the slots already in the cache.
std::uint32_t hashOf(std::string_view key)
{
    if (key.size() > 4 && key.ends_with(".zip"))
        key.remove_suffix(4);
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Hands each entry of an open folder other than "." and ".." to f, in the order the file system
// lists them, a buffer full at a time, until f returns false or the listing ends (or fails).
template <typename F>
void forEachEntry(int folder, char *buffer, std::size_t size, F &&f)
{
    for (;;) {
        const ssize_t filled = ::getdents64(folder, buffer, size);
        if (filled <= 0)
            return;
        for (ssize_t at = 0; at < filled;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += entry->d_reclen;
            if (!isDotOrDotDot(entry->d_name) && !f(*entry))
                return;
        }
    }
}

// True when the entry of the open folder, followed where it is a link, is an ordinary file.
bool isFile(int folder, const struct dirent64 &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return ::fstatat(folder, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// True when the folder (opened here, closed again) holds an ordinary file; reads no further than
// the first one. A set folder holds a few files: a small buffer on the stack reads it at once.
bool holdsFile(int folder)
{
    if (folder < 0)
        return false;
    alignas(struct dirent64) char buffer[4096];
    bool found = false;
    forEachEntry(folder, buffer, sizeof buffer, [&](const struct dirent64 &entry) {
        found = isFile(folder, entry);
        return !found;
    });
    ::close(folder);
    return found;
}

} // namespace

bool hostFolderHoldsFile(const QString &hostFolder)
{
    return holdsFile(::open(QFile::encodeName(hostFolder).constData(), kFolderFlags));
}

DirectoryIndex::DirectoryIndex(const QString &dosFolder) : m_dosFolder(dos::withTrailingBackslash(dosFolder))
{
    const std::optional<QString> host = dos::toHost(m_dosFolder.isEmpty() ? u"."_s : m_dosFolder);
    if (!host)
        return;
    m_hostFolder = *host;
    if (!m_hostFolder.endsWith(u'/'))
        m_hostFolder += u'/';
    m_hostBytes = QFile::encodeName(m_hostFolder);

    m_folder = ::open(m_hostBytes.constData(), kFolderFlags);
    if (m_folder < 0)
        return;
    // Room made at once from the folder's size, which grows with its entries on the usual file
    // systems (a few dozen bytes each): a folder of 100,000 entries is then read without moving
    // what is read. Only an estimate; the arrays grow past it if need be.
    struct stat info {};
    if (::fstat(m_folder, &info) == 0 && info.st_size > 0) {
        constexpr off_t kMostReserved = off_t(64) * 1024 * 1024;
        const auto bytes = std::size_t(std::min(info.st_size, kMostReserved));
        m_entries.reserve(bytes / 16);
        m_bytes.reserve(bytes);
    }
    // The names as the file system gives them, each followed by its folded form: no text object
    // per entry, and a name in plain ASCII is folded byte by byte.
    constexpr std::size_t kBufferSize = std::size_t(256) * 1024;
    const auto buffer = std::make_unique<char[]>(kBufferSize);
    forEachEntry(m_folder, buffer.get(), kBufferSize, [&](const struct dirent64 &found) {
        const std::string_view name(found.d_name);
        Entry entry;
        entry.name = std::uint32_t(m_bytes.size());
        entry.nameLength = std::uint32_t(name.size());
        m_bytes.append(name.data(), name.size());
        entry.key = std::uint32_t(m_bytes.size());
        entry.ascii = isAscii(name);
        if (entry.ascii)
            appendAsciiFolded(name.data(), name.size(), m_bytes);
        else
            appendFolded(QFile::decodeName(QByteArray(name.data(), qsizetype(name.size()))), m_bytes);
        entry.keyLength = std::uint32_t(m_bytes.size() - entry.key);
        entry.hash = hashOf(bytesOf(entry.key, entry.keyLength));
        switch (found.d_type) {
        case DT_REG: entry.kind = Kind::File; break;
        case DT_DIR: entry.kind = Kind::Folder; break;
        case DT_LNK:
        case DT_UNKNOWN:
            entry.kind = Kind::Unknown; // asked when looked up
            break;
        default: entry.kind = Kind::Other;
        }
        m_entries.push_back(entry);
        return true;
    });

    m_slots.resizeUninitialised(std::bit_ceil(std::max<std::size_t>(16, m_entries.size() * 2)));
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = m_entries[i].hash & mask;
        while (m_slots[slot].entry != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = Slot{m_entries[i].hash, std::uint32_t(i + 1)};
    }
}

DirectoryIndex::~DirectoryIndex()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

QString DirectoryIndex::nameOf(const Entry &entry) const
{
    const std::string_view bytes = bytesOf(entry.name, entry.nameLength);
    if (entry.ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

DirectoryIndex::Kind DirectoryIndex::kindOf(const Entry &entry) const
{
    if (entry.kind == Kind::Unknown) {
        const std::string name(bytesOf(entry.name, entry.nameLength));
        struct stat info {};
        if (::fstatat(m_folder, name.c_str(), &info, 0) != 0)
            entry.kind = Kind::Other; // a link to nothing
        else
            entry.kind = S_ISREG(info.st_mode) ? Kind::File : S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
    }
    return entry.kind;
}

bool DirectoryIndex::isPlainName(QStringView name)
{
    if (name.isEmpty() || name == "."_L1 || name == ".."_L1)
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c == u'*' || c == u'?' || c == u':')
            return false;
    }
    return true;
}

const DirectoryIndex::Entry *DirectoryIndex::resolve(QStringView name) const
{
    if (m_entries.empty())
        return nullptr;
    m_key.clear();
    appendFolded(name, m_key);
    const std::uint32_t hash = hashOf(m_key);
    const auto isExact = [&](const Entry &entry) {
        if (entry.ascii) {
            const std::string_view bytes = bytesOf(entry.name, entry.nameLength);
            return name == QLatin1StringView(bytes.data(), qsizetype(bytes.size()));
        }
        return name == nameOf(entry);
    };
    const auto nameLess = [&](const Entry &a, const Entry &b) {
        if (a.ascii && b.ascii)
            return bytesOf(a.name, a.nameLength) < bytesOf(b.name, b.nameLength);
        return nameOf(a) < nameOf(b);
    };
    // The exact name wins; else the first in name order of those that fold alike.
    const Entry *first = nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask; m_slots[slot].entry != 0; slot = (slot + 1) & mask) {
        if (m_slots[slot].hash != hash)
            continue;
        const Entry &entry = m_entries[m_slots[slot].entry - 1];
        if (bytesOf(entry.key, entry.keyLength) != m_key)
            continue;
        if (isExact(entry))
            return &entry;
        if (!first || nameLess(entry, *first))
            first = &entry;
    }
    return first;
}

bool DirectoryIndex::searched(const QString &dosPattern) const
{
    const auto known = m_searched.constFind(dosPattern);
    if (known != m_searched.constEnd())
        return *known;
    const bool found = !findFirstFile(dosPattern).isEmpty();
    m_searched.insert(dosPattern, found);
    return found;
}

bool DirectoryIndex::hasFile(QStringView name) const
{
    if (!isPlainName(name))
        return searched(m_dosFolder + name);
    const Entry *entry = resolve(name);
    return entry && kindOf(*entry) == Kind::File;
}

QString DirectoryIndex::hostFileOf(QStringView name) const
{
    if (!isPlainName(name))
        return {};
    const Entry *entry = resolve(name);
    if (!entry || kindOf(*entry) != Kind::File)
        return {};
    return m_hostFolder + nameOf(*entry);
}

bool DirectoryIndex::folderHoldsFile(QStringView name) const
{
    if (!isPlainName(name))
        return searched(m_dosFolder + name + u"\\*.*"_s);
    const Entry *entry = resolve(name);
    if (!entry || kindOf(*entry) != Kind::Folder)
        return false;
    // A name that is not valid UTF-8 is opened the way the file search spells it again, as text.
    const std::string hostName = entry->ascii ? std::string(bytesOf(entry->name, entry->nameLength))
                                              : QFile::encodeName(nameOf(*entry)).toStdString();
    return holdsFile(::openat(m_folder, hostName.c_str(), kFolderFlags));
}

KeptDirectoryIndex::Look KeptDirectoryIndex::lookAt(const QString &hostPath)
{
    struct stat info {};
    if (hostPath.isEmpty() || ::stat(QFile::encodeName(hostPath).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return {qint64(info.st_dev), qint64(info.st_ino),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + qint64(info.st_mtim.tv_nsec)};
}

FileLook FileLook::of(const QString &hostPath)
{
    struct stat info {};
    if (hostPath.isEmpty() || ::stat(QFile::encodeName(hostPath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + qint64(info.st_mtim.tv_nsec)};
}

bool FileLook::settled() const
{
    constexpr qint64 kSettledNs = 2'000'000'000;
    return inode != -1 && QDateTime::currentMSecsSinceEpoch() * 1'000'000 - modified >= kSettledNs;
}

const DirectoryIndex &KeptDirectoryIndex::of(const QString &dosFolder)
{
    // The parent decides which host name the folder resolves to (another letter case may have
    // come or gone); the folder itself, whether its entries are as they were.
    if (m_index && !m_recent && dosFolder == m_dosFolder && lookAt(m_hostParent) == m_parentLook &&
        lookAt(m_hostFolder) == m_folderLook) {
        return *m_index;
    }
    QString parentDos = dosFolder;
    while (parentDos.endsWith(u'\\'))
        parentDos.chop(1);
    parentDos.truncate(parentDos.lastIndexOf(u'\\') + 1);
    m_dosFolder = dosFolder;
    m_hostParent = parentDos.isEmpty() ? QString() : dos::toHost(parentDos).value_or(QString());
    m_hostFolder = dos::toHost(dosFolder).value_or(QString());
    // Looked at before the reading: a change while it reads makes the next use read again.
    m_parentLook = lookAt(m_hostParent);
    m_folderLook = lookAt(m_hostFolder);
    // The file system stamps times at the clock's tick: a second change within the tick of the
    // first leaves the time as it was. A folder changed that recently is read again next time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    constexpr qint64 kSettledNs = 2'000'000'000;
    m_recent = now - m_folderLook.modified < kSettledNs || now - m_parentLook.modified < kSettledNs;
    m_index = std::make_unique<DirectoryIndex>(dosFolder);
    return *m_index;
}

} // namespace kivrel
