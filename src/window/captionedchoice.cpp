#include "window/captionedchoice.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace kivrel {

namespace {

// What a screen reader reads of a captioned list: on X11 and Wayland the bridge to assistive
// technology names a closed list by its chosen item, and tells its changes as a change of that
// name; the caption is the list's label. The list's page, whose title Qt would give as a label
// too, is left out: it is said when the page is entered.
class CaptionedChoiceAccessible final : public QAccessibleWidget {
public:
    explicit CaptionedChoiceAccessible(CaptionedChoice *choice) : QAccessibleWidget(choice, QAccessible::ComboBox) {}

    CaptionedChoice *choice() const { return static_cast<CaptionedChoice *>(widget()); }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
        case QAccessible::Value: return choice()->currentText();
        default: return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = choice()->view()->isVisible();
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(choice()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == choice()->view() ? 0 : -1;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> related;
        if (match & QAccessible::Label) {
            if (QAccessibleInterface *caption = QAccessible::queryAccessibleInterface(choice()->caption()))
                related.append({caption, QAccessible::Label});
        }
        const auto others = QAccessible::Relation(match & ~QAccessible::Label);
        if (others)
            related.append(QAccessibleWidget::relations(others));
        return related;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            choice()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *captionedChoiceInterface(const QString &key, QObject *object)
{
    if (key == QLatin1StringView(CaptionedChoice::staticMetaObject.className()))
        return new CaptionedChoiceAccessible(static_cast<CaptionedChoice *>(object));
    return nullptr;
}

} // namespace

CaptionedChoice::CaptionedChoice(QWidget *parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(captionedChoiceInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kivrel
