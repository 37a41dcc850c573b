#include "platform/dospath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::dos {

namespace {

// The name of an entry of hostDir that equals name, ignoring case; the exact name first.
QString resolveLevel(const QString &hostDir, const QString &name)
{
    if (name.isEmpty() || name == "."_L1 || name == ".."_L1)
        return name;
    const QString exact = hostDir + u'/' + name;
    if (QFileInfo::exists(exact))
        return name;
    const QDir dir(hostDir);
    if (!dir.exists())
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

std::optional<QString> toHost(const QString &dosPath)
{
    QString rest = dosPath;
    QString host;
    if (rest.size() >= 2 && rest.at(1) == u':') {
        if (rest.at(0).toUpper() != u'C')
            return std::nullopt;
        rest = rest.mid(2);
        if (!rest.startsWith(u'\\'))
            rest.prepend(u'\\'); // "C:NAME" has no current folder of its own here: the root stands in
    }
    if (rest.startsWith(u'\\')) {
        host = u"/"_s;
        rest = rest.mid(1);
    } else {
        host = QDir::currentPath();
    }
    const bool trailing = rest.endsWith(u'\\');
    const QStringList levels = rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString &level : levels) {
        const QString resolved = resolveLevel(host, level);
        if (!host.endsWith(u'/'))
            host += u'/';
        host += resolved;
    }
    if (trailing && !host.endsWith(u'/'))
        host += u'/';
    return host;
}

QString fromHost(const QString &hostPath)
{
    QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    if (hostPath.endsWith(u'/') && !path.endsWith(u'/'))
        path += u'/';
    path.replace(u'/', u'\\');
    return u"C:"_s + path;
}

QString fileTitle(const QString &dosPath)
{
    const qsizetype slash = dosPath.lastIndexOf(u'\\');
    if (slash >= 0)
        return dosPath.mid(slash + 1);
    if (dosPath.size() >= 2 && dosPath.at(1) == u':')
        return dosPath.mid(2);
    return dosPath;
}

QString withTrailingBackslash(const QString &dosFolder)
{
    if (dosFolder.isEmpty() || dosFolder.endsWith(u'\\'))
        return dosFolder;
    return dosFolder + u'\\';
}

QString describe(const QString &dosPath)
{
    const std::optional<QString> host = toHost(dosPath);
    if (!host)
        return dosPath;
    return dosPath + u" ("_s + *host + u')';
}

} // namespace kivrel::dos
