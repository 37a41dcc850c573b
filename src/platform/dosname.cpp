#include "platform/dosname.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString shortName(const QString &level)
{
    QString name = level;
    name.remove(u' ');
    if (name.size() > 8)
        name = name.left(6) + u"~1"_s;
    return name;
}

bool isSafeSetName(const QString &romSet)
{
    if (romSet.isEmpty())
        return false;
    for (const QChar c : romSet) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace kivrel
