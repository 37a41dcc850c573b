#include "settings/locationtext.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

std::optional<LocationLine> parseLocationLine(const QString &line)
{
    static const struct {
        QLatin1StringView prefix;
        LocationKey key;
    } keys[] = {
        {"MamePath="_L1, LocationKey::MamePath},
        {"MameDir="_L1, LocationKey::MameDir},
        {"MameExec="_L1, LocationKey::MameExec},
    };
    for (const auto &k : keys) {
        if (!line.startsWith(k.prefix))
            continue;
        qsizetype start = k.prefix.size();
        while (start < line.size() && line.at(start) == u' ')
            ++start;
        return LocationLine{k.key, line.mid(start)};
    }
    return std::nullopt;
}

QStringList locationFileLines(const QString &mamePath, const QString &mameExec, const QString &mameDir)
{
    return {u"MamePath="_s + mamePath, u"MameExec="_s + mameExec, u"MameDir="_s + mameDir};
}

QString folderPart(const QString &fullPath)
{
    const qsizetype slash = fullPath.lastIndexOf(u'\\');
    if (slash >= 0)
        return fullPath.left(slash + 1);
    if (fullPath.size() >= 2 && fullPath.at(1) == u':')
        return fullPath.left(2) + u'\\';
    return QString();
}

bool isDosShortName(const QString &fileName)
{
    static const QString allowed = u"!#$%&'()-@^_`{}~"_s;
    const qsizetype dot = fileName.indexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1);
    if (base.isEmpty() || base.size() > 8 || ext.size() > 3 || (dot >= 0 && ext.isEmpty()))
        return false;
    for (const QString &part : {base, ext}) {
        for (const QChar c : part) {
            const bool ok = (c.unicode() < 0x80 && c.isLetterOrNumber()) || allowed.contains(c);
            if (!ok)
                return false;
        }
    }
    return true;
}

} // namespace kivrel
