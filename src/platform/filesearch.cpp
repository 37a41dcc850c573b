#include "platform/filesearch.h"

#include "platform/dospath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

bool matchFrom(QStringView pattern, QStringView name)
{
    // Plain backtracking over "*" and "?"; patterns are a few characters long.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool dosNameMatches(const QString &pattern, const QString &name)
{
    // DOS reads "*.*" as every name, with or without a dot.
    if (pattern == "*.*"_L1 || pattern == "*"_L1)
        return true;
    return matchFrom(pattern, name);
}

QString findFirstFile(const QString &dosPattern)
{
    const qsizetype slash = dosPattern.lastIndexOf(u'\\');
    const QString pattern = dosPattern.mid(slash + 1);
    const QString folder = dosPattern.left(slash + 1);
    // An empty name or an empty folder level ("ROMS\\*.*", from an empty set name) names nothing,
    // as on DOS; nor does a name holding a NUL, which no file name can hold.
    if (pattern.isEmpty() || dosPattern.contains(u"\\\\"_s) || dosPattern.contains(QChar(0)))
        return {};
    const std::optional<QString> hostFolder = dos::toHost(folder.isEmpty() ? u"."_s : folder);
    if (!hostFolder)
        return {};
    const bool wild = pattern.contains(u'*') || pattern.contains(u'?');
    if (!wild) {
        // A plain name: the exact host name first, then a case-insensitive match.
        const std::optional<QString> host = dos::toHost(folder + pattern);
        if (host && QFileInfo(*host).isFile())
            return QFileInfo(*host).fileName();
        return {};
    }
    const QDir dir(*hostFolder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (dosNameMatches(pattern, entry.fileName()))
            return entry.fileName();
    }
    return {};
}

} // namespace kivrel
