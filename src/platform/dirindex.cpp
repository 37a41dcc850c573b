#include "platform/dirindex.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"

#include <QDirIterator>
#include <QFileInfo>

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
    QDirIterator it(m_hostFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        m_exact.insert(name, Entry{name, info.isFile(), info.isDir()});
        const QString folded = name.toCaseFolded();
        auto first = m_firstByFolded.find(folded);
        if (first == m_firstByFolded.end())
            m_firstByFolded.insert(folded, name);
        else if (name < *first)
            *first = name;
    }
}

bool DirectoryIndex::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == "."_L1 || name == ".."_L1)
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c == u'*' || c == u'?' || c == u':')
            return false;
    }
    return true;
}

const DirectoryIndex::Entry *DirectoryIndex::resolve(const QString &name) const
{
    auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return &*exact;
    auto first = m_firstByFolded.constFind(name.toCaseFolded());
    if (first == m_firstByFolded.constEnd())
        return nullptr;
    return &*m_exact.constFind(*first);
}

bool DirectoryIndex::hasFile(const QString &name) const
{
    if (!isPlainName(name))
        return !findFirstFile(m_dosFolder + name).isEmpty();
    const Entry *entry = resolve(name);
    return entry && entry->isFile;
}

bool DirectoryIndex::folderHoldsFile(const QString &name) const
{
    if (!isPlainName(name))
        return !findFirstFile(m_dosFolder + name + u"\\*.*"_s).isEmpty();
    const Entry *entry = resolve(name);
    if (!entry || !entry->isDir)
        return false;
    QDirIterator it(m_hostFolder + entry->hostName, QDir::Files | QDir::Hidden | QDir::System);
    return it.hasNext();
}

} // namespace kivrel
