#include "window/announcementlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kivrel {

namespace {

// Read as a notification: screen readers speak one as it shows (Orca among them), which Qt's
// accessibility of this version offers for no other change of a control the focus is not on.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget *label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *announcementInterface(const QString &key, QObject *object)
{
    if (key == QLatin1StringView(AnnouncementLabel::staticMetaObject.className()))
        return new AnnouncementAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

AnnouncementLabel::AnnouncementLabel(QWidget *parent) : ElidedLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(announcementInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void AnnouncementLabel::announce(const QString &text)
{
    setWholeText(text);
    // Shown anew, so that the notification is told again, the same text too.
    if (!isHidden() && parentWidget() && parentWidget()->isVisible()) {
        hide();
        show();
    }
}

} // namespace kivrel
