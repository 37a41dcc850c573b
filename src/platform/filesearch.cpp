#include "platform/filesearch.h"

#include "platform/dospath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString findFirstFile(const QString &dosPattern)
{
    const qsizetype slash = dosPattern.lastIndexOf(u'\\');
    QString pattern = dosPattern.mid(slash + 1);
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
    // DOS reads "*.*" as every name, with or without a dot; "[" is a letter of a DOS name, not the
    // start of a set. Name filters match without regard to case, as DOS does.
    if (pattern == "*.*"_L1)
        pattern = u"*"_s;
    pattern.replace(u"["_s, u"[[]"_s);
    const QStringList names = QDir(*hostFolder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    return names.value(0);
}

} // namespace kivrel
