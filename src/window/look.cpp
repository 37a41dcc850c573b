#include "window/look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void applyLook(QApplication &app)
{
    if (QStyle *style = QStyleFactory::create(u"Fusion"_s))
        app.setStyle(style);
    QFont font(u"DejaVu Sans Condensed"_s);
    font.setPixelSize(11);
    app.setFont(font);
}

} // namespace kivrel
