#include "platform/dospath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::dos {

namespace {

// The name of an entry of hostDir that equals name, ignoring case; the exact name first.
QString resolveLevel(const QString &hostDir, const QString &name)
{
    const QString exact = (hostDir.endsWith(u'/') ? hostDir : hostDir + u'/') + name;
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
    if (rest.size() >= 2 && rest.at(1) == u':') {
        if (rest.at(0).toUpper() != u'C')
            return std::nullopt;
        rest = rest.mid(2);
        if (!rest.startsWith(u'\\'))
            rest.prepend(u'\\'); // "C:NAME" has no current folder of its own here: the root stands in
    }
    // The host levels reached so far; "." stays where it is and ".." goes up one level, never
    // above the root, as DOS reads them. The host path never holds either.
    // DOS takes "/" for a separator in a path as well; no host level can hold one.
    rest.replace(u'/', u'\\');
    QStringList host;
    if (rest.startsWith(u'\\'))
        rest = rest.mid(1);
    else
        host = QDir::currentPath().split(u'/', Qt::SkipEmptyParts);
    const bool trailing = rest.endsWith(u'\\');
    const QStringList levels = rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString &level : levels) {
        if (level == "."_L1)
            continue;
        if (level == ".."_L1) {
            if (!host.isEmpty())
                host.removeLast();
            continue;
        }
        host.append(resolveLevel(u'/' + host.join(u'/'), level));
    }
    QString path = u'/' + host.join(u'/');
    if (trailing && !path.endsWith(u'/'))
        path += u'/';
    return path;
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
