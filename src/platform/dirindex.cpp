#include "platform/dirindex.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace fs = std::filesystem;

namespace {

// Folds a name for look-up into a text whose storage is reused; ASCII without a table.
void foldInto(QStringView name, QString &key)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            key = name.toString().toCaseFolded();
            return;
        }
    }
    key.resize(name.size());
    QChar *out = key.data();
    const char16_t *in = name.utf16();
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = QChar((in[i] >= u'A' && in[i] <= u'Z') ? char16_t(in[i] + 32) : in[i]);
}

} // namespace

bool hostFolderHoldsFile(const QString &hostFolder)
{
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(QFile::encodeName(hostFolder).toStdString()), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            return true;
    }
    return false;
}

DirectoryIndex::DirectoryIndex(const QString &dosFolder) : m_dosFolder(dos::withTrailingBackslash(dosFolder))
{
    const std::optional<QString> host = dos::toHost(m_dosFolder.isEmpty() ? u"."_s : m_dosFolder);
    if (!host)
        return;
    m_hostFolder = *host;
    if (!m_hostFolder.endsWith(u'/'))
        m_hostFolder += u'/';
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(QFile::encodeName(m_hostFolder).toStdString()), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        Entry entry;
        entry.hostName = QFile::decodeName(it->path().filename().native().c_str());
        entry.isFile = it->is_regular_file(typeError);
        entry.isDir = !entry.isFile && it->is_directory(typeError);
        foldInto(entry.hostName, m_key);
        m_byFolded[m_key].push_back(std::move(entry));
        ++m_size;
    }
    for (auto &list : m_byFolded) {
        if (list.size() > 1)
            std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) { return a.hostName < b.hostName; });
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
    foldInto(name, m_key);
    const auto found = m_byFolded.constFind(m_key);
    if (found == m_byFolded.constEnd())
        return nullptr;
    const std::vector<Entry> &list = *found;
    for (const Entry &entry : list) {
        if (entry.hostName == name)
            return &entry;
    }
    return &list.front();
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
    return entry && entry->isFile;
}

bool DirectoryIndex::folderHoldsFile(QStringView name) const
{
    if (!isPlainName(name))
        return searched(m_dosFolder + name + u"\\*.*"_s);
    const Entry *entry = resolve(name);
    return entry && entry->isDir && hostFolderHoldsFile(m_hostFolder + entry->hostName);
}

} // namespace kivrel
