/*
 * Turns the emulator's printed output into a share of full speed, and that share into text for the
 * player. averageFpsIn finds the rate, and its optional result can go straight into speedShare,
 * which passes a missing rate on as no share. speedText joins the output of speedPercent and
 * tuningText. The functions keep no state between calls.
 */
#include "catalogue/playspeed.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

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
        // Steps past the line break. Between "\r" and "\n" this yields an empty line, which the
        // prefix test skips.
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
        // A line that fails here leaves an earlier valid rate standing.
        if (ok && std::isfinite(rate) && rate > 0 && rate < kMostFps)
            last = rate;
    }
    return last;
}

std::optional<double> speedShare(std::optional<double> averageFps, double refreshRate)
{
    // Comparisons with NaN are false, so isfinite has to reject it; refusing 0 keeps the division
    // below defined.
    if (!averageFps || !std::isfinite(refreshRate) || refreshRate <= 0 || refreshRate > kMostRefresh)
        return std::nullopt;
    return *averageFps / refreshRate;
}

QString speedPercent(double share)
{
    // Rounded to the nearest whole: a share of 0.896 reads "90%", although it is below kSlowShare.
    return QCoreApplication::translate("PlaySpeed", "%1%").arg(QLocale().toString(qint64(std::llround(share * 100))));
}

} // namespace kivrel

namespace kivrel {

QString tuningText(const DosBoxTuning &tuning)
{
    QString cycles;
    switch (tuning.cycles) {
    case DosBoxTuning::Cycles::Max: cycles = QCoreApplication::translate("PlaySpeed", "cycles max"); break;
    case DosBoxTuning::Cycles::Auto: cycles = QCoreApplication::translate("PlaySpeed", "cycles auto"); break;
    case DosBoxTuning::Cycles::Fixed:
        cycles = QCoreApplication::translate("PlaySpeed", "cycles %1").arg(tuning.fixedCycles);
        break;
    }
    QStringList parts{cycles};
    if (tuning.core != "auto"_L1)
        parts.append(QCoreApplication::translate("PlaySpeed", "core %1").arg(tuning.core));
    // Frameskip 0 is a setting and is shown; a negative one is left out.
    if (tuning.frameskip >= 0)
        parts.append(QCoreApplication::translate("PlaySpeed", "frameskip %1").arg(tuning.frameskip));
    return parts.join(QCoreApplication::translate("PlaySpeed", ", ", "between DOSBox's settings"));
}

QString speedText(const PlaySpeed &speed, const QString &buildLabel)
{
    if (buildLabel.isEmpty())
        return QCoreApplication::translate("PlaySpeed", "%1 (%2)", "the speed, the DOSBox settings")
            .arg(speedPercent(speed.share), tuningText(speed.tuning));
    // One arg call fills all places together, so a "%1" inside the build's name stays as it is.
    return QCoreApplication::translate("PlaySpeed", "%1 (%2, %3)", "the speed, the build, the DOSBox settings")
        .arg(speedPercent(speed.share), buildLabel, tuningText(speed.tuning));
}

} // namespace kivrel
