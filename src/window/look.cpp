#include "window/look.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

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
    // The focus is shown wherever it is, from the start (not only once a key was pressed): a
    // line of two pixels in the highlight's colour, or in the highlighted text's on a selected row.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool selected = option->state & State_Selected;
        const QColor line = selected ? option->palette.color(QPalette::HighlightedText)
                                     : option->palette.color(QPalette::Active, QPalette::Highlight);
        painter->save();
        painter->setPen(QPen(line, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
    // Plain buttons in message boxes and dialogs: the program's messages carry no pictures.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        // A list without the focus shows its selection in the inactive colours.
        if (hint == SH_ItemView_ChangeHighlightOnFocus)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

namespace {

// The contrast of two colours as the readability rules measure it, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour a share of the way from one to another.
QColor mixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// The colour moved towards another until it stands at least at a contrast from a ground.
QColor apartFrom(QColor colour, const QColor &towards, const QColor &ground, double least)
{
    for (int step = 0; step < 10 && contrast(colour, ground) < least; ++step)
        colour = mixed(colour, towards, 0.25);
    return colour;
}

} // namespace

QPalette readablePalette(QPalette colours)
{
    const QColor text = colours.color(QPalette::Active, QPalette::Text);
    const QColor base = colours.color(QPalette::Active, QPalette::Base);
    // Placeholders at 4.5:1 on their field.
    const QColor placeholder = apartFrom(colours.color(QPalette::Active, QPalette::PlaceholderText), text, base, 4.5);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::PlaceholderText, placeholder);
    // The selected row's text at 4.5:1 on its highlight.
    const QColor highlightedText = colours.color(QPalette::Active, QPalette::HighlightedText);
    const QColor highlight =
        apartFrom(colours.color(QPalette::Active, QPalette::Highlight),
                  contrast(highlightedText, Qt::black) > contrast(highlightedText, Qt::white) ? QColor(Qt::black)
                                                                                              : QColor(Qt::white),
                  highlightedText, 4.5);
    colours.setColor(QPalette::Active, QPalette::Highlight, highlight);
    // A list without the focus shows its selection in a shade of its ground, with its text:
    // the focused list stands out.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, mixed(base, text, 0.18));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    return colours;
}

void applyLook(QApplication &app)
{
    // The application owns its style; the analyzer cannot see that.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    app.setStyle(new KivrelStyle);
    app.setPalette(readablePalette(QApplication::palette()));
    // Every window shows where its focus is from the start, as it does once a key has moved it.
    QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget *, QWidget *now) {
        if (now)
            now->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    });
    // A narrow sans serif at 11 pixels: every caption fits the place the window gives it.
    QFont font(u"Liberation Sans Narrow"_s);
    font.setPixelSize(11);
    app.setFont(font);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

} // namespace kivrel
