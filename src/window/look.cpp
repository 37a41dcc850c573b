#include "window/look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Fusion with check and option marks of 12 pixels, so that they stand whole in the 13-pixel rows
// of the option pages, and without pictures on dialog buttons.
class KivrelStyle final : public QProxyStyle {
public:
    KivrelStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 12;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    // Plain buttons in message boxes and dialogs: the program's messages carry no pictures.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void applyLook(QApplication &app)
{
    // The application owns its style; the analyzer cannot see that.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    app.setStyle(new KivrelStyle);
    // A narrow sans serif at 11 pixels: every caption fits the place the window gives it.
    QFont font(u"Liberation Sans Narrow"_s);
    font.setPixelSize(11);
    app.setFont(font);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

} // namespace kivrel
