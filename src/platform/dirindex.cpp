#include "platform/dirindex.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

DirectoryIndex::DirectoryIndex(const QString &dosFolder) : m_dosFolder(dos::withTrailingBackslash(dosFolder))
{
    const std::optional<QString> host = dos::toHost(m_dosFolder.isEmpty() ? u"."_s : m_dosFolder);
    if (!host)
        return;
    m_hostFolder = *host;
    if (!m_hostFolder.endsWith(u'/'))
        m_hostFolder += u'/';
    QDirIterator entries(m_hostFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        // The kind comes with the name from the listing; only a link is looked at further.
        const QFileInfo info = entries.fileInfo();
        const qsizetype at = qsizetype(m_entries.size());
        m_entries.push_back({info.fileName(), info.isFile(), info.isDir()});
        Entry &entry = m_entries.back();
        const QString folded = entry.name.toCaseFolded();
        const auto first = m_byFolded.find(folded);
        if (first == m_byFolded.end()) {
            m_byFolded.insert(folded, at);
            continue;
        }
        // Names that differ only in case: the first in name order leads, the others follow it.
        Entry &lead = m_entries[std::size_t(*first)];
        if (entry.name < lead.name) {
            entry.nextAlike = *first;
            *first = at;
        } else {
            entry.nextAlike = lead.nextAlike;
            lead.nextAlike = at;
        }
    }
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
    // The exact name wins; else the first in name order of those that fold alike.
    const auto found = m_byFolded.constFind(name.toString().toCaseFolded());
    if (found == m_byFolded.constEnd())
        return nullptr;
    const Entry &lead = m_entries[std::size_t(*found)];
    for (qsizetype at = *found; at >= 0; at = m_entries[std::size_t(at)].nextAlike) {
        if (m_entries[std::size_t(at)].name == name)
            return &m_entries[std::size_t(at)];
    }
    return &lead;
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
    return entry && entry->file;
}

QString DirectoryIndex::hostFileOf(QStringView name) const
{
    if (!isPlainName(name))
        return {};
    const Entry *entry = resolve(name);
    if (!entry || !entry->file)
        return {};
    return m_hostFolder + entry->name;
}

bool DirectoryIndex::folderHoldsFile(QStringView name) const
{
    if (!isPlainName(name))
        return searched(m_dosFolder + name + u"\\*.*"_s);
    const Entry *entry = resolve(name);
    if (!entry || !entry->folder)
        return false;
    // Reads no further than the first ordinary file (a link to one counts).
    return QDirIterator(m_hostFolder + entry->name, QDir::Files | QDir::Hidden).hasNext();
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
