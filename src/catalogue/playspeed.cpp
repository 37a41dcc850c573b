#include "catalogue/playspeed.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

constexpr double kMostFps = 100'000;
constexpr double kMostRefresh = 1'000;

} // namespace

std::optional<double> averageFpsIn(QByteArrayView output)
{
    static constexpr QByteArrayView kWord = "Average FPS:";
    std::optional<double> last;
    qsizetype from = 0;
    while (from < output.size()) {
        qsizetype end = from;
        while (end < output.size() && output[end] != '\n' && output[end] != '\r')
            ++end;
        const QByteArrayView line = output.sliced(from, end - from).trimmed();
        from = end + 1;
        if (!line.startsWith(kWord))
            continue;
        // The number, up to the blank before anything a later build adds.
        QByteArrayView rest = line.sliced(kWord.size()).trimmed();
        qsizetype length = 0;
        while (length < rest.size() && rest[length] != ' ' && rest[length] != '\t')
            ++length;
        bool ok = false;
        const double rate = rest.first(length).toDouble(&ok);
        if (ok && std::isfinite(rate) && rate > 0 && rate < kMostFps)
            last = rate;
    }
    return last;
}

std::optional<double> speedShare(std::optional<double> averageFps, double refreshRate)
{
    if (!averageFps || !std::isfinite(refreshRate) || refreshRate <= 0 || refreshRate > kMostRefresh)
        return std::nullopt;
    return *averageFps / refreshRate;
}

QString speedPercent(double share)
{
    return QCoreApplication::translate("PlaySpeed", "%1%").arg(QLocale().toString(qint64(std::llround(share * 100))));
}

} // namespace kivrel
