#include "window/optionpages.h"

#include "settings/optiontable.h"
#include "window/captionedchoice.h"
#include "window/formmain.h" // placeTw

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Enabling rule: the value field is disabled while the box is unchecked and enabled while it is
// checked. Its chosen item or text stays as it is.
void enablingRule(const OptionControls &c)
{
    if (!c.box->isChecked())
        c.field()->setEnabled(false);
    if (c.box->isChecked())
        c.field()->setEnabled(true);
}

// The check box that runs a joystick rule.
const OptionControls &optionOf(const OptionControlSet &set, const OptionRow &row)
{
    return set[static_cast<std::size_t>(&row - optionTable().data())];
}

QCheckBox *ruleBox(const OptionControlSet &w, OptionRule rule)
{
    return optionOf(w, *optionWithRule(rule)).box;
}

// The joystick rule: "Use Joystick", "Use HotRod Joystick" and "Use HotRod SE Joystick" exclude one
// another. Unchecking a box runs its own handler before the next step, nested inside this one.
void chkJoy_Click(const OptionControlSet &w)
{
    const OptionControls &joy = optionOf(w, *optionWithRule(OptionRule::Joy));
    enablingRule(joy);
    if (joy.box->isChecked()) {
        ruleBox(w, OptionRule::HotRod)->setChecked(false);
        ruleBox(w, OptionRule::HotRodSE)->setChecked(false);
    }
}

void chkHR_Click(const OptionControlSet &w)
{
    if (ruleBox(w, OptionRule::HotRod)->isChecked()) {
        ruleBox(w, OptionRule::HotRodSE)->setChecked(false);
        ruleBox(w, OptionRule::Joy)->setChecked(false);
    }
}

void chkHRSE_Click(const OptionControlSet &w)
{
    if (ruleBox(w, OptionRule::HotRodSE)->isChecked()) {
        ruleBox(w, OptionRule::HotRod)->setChecked(false);
        ruleBox(w, OptionRule::Joy)->setChecked(false);
    }
}

// The click handler of a check box with a rule.
void connectRule(const OptionControlSet &w, const OptionControls &c)
{
    QCheckBox *box = c.box;
    switch (c.row->rule) {
    case OptionRule::None: return;
    case OptionRule::Enabling: QObject::connect(box, &QCheckBox::toggled, box, [c] { enablingRule(c); }); return;
    case OptionRule::Joy: QObject::connect(box, &QCheckBox::toggled, box, [&w] { chkJoy_Click(w); }); return;
    case OptionRule::HotRod: QObject::connect(box, &QCheckBox::toggled, box, [&w] { chkHR_Click(w); }); return;
    case OptionRule::HotRodSE: QObject::connect(box, &QCheckBox::toggled, box, [&w] { chkHRSE_Click(w); }); return;
    }
}

// One control to make: a row's check box or its value field.
struct Making {
    const OptionRow *row;
    bool field;
    const Place &place() const { return field ? row->fieldPlace : row->boxPlace; }
};

// An option's caption in the player's language: the table holds the English one.
QString shownCaption(const OptionRow &row)
{
    return QCoreApplication::translate("OptionTable", row.caption.toUtf8().constData());
}

QWidget *make(const Making &m, QWidget *page, OptionControls &c)
{
    const OptionRow &row = *m.row;
    if (!m.field) {
        c.box = new QCheckBox(shownCaption(row), page);
        c.box->setObjectName(row.checkBox);
        return c.box;
    }
    QWidget *field = nullptr;
    if (row.kind == ValueKind::Text) {
        c.text = new QLineEdit(initialFieldText(), page);
        // A text box holds one line: a pasted line break becomes a space, where the user sees it.
        QLineEdit *text = c.text;
        QObject::connect(text, &QLineEdit::textEdited, text, [text](const QString &edited) {
            if (!edited.contains(u'\r') && !edited.contains(u'\n'))
                return;
            const int cursor = text->cursorPosition();
            QString oneLine = edited;
            oneLine.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
            text->setText(oneLine);
            text->setCursorPosition(qMin(cursor, int(oneLine.size())));
        });
        field = c.text;
    } else {
        c.list = new CaptionedChoice(page);
        c.list->setEditable(false);
        c.list->addItems(row.items);
        c.list->setCurrentIndex(-1);
        field = c.list;
    }
    field->setObjectName(row.valueField);
    // Announced by its check box's caption rather than by its page's title (a list: as its label,
    // see CaptionedChoice).
    field->setAccessibleName(shownCaption(row).trimmed());
    // Every value field starts disabled; every check box enabled and unchecked.
    field->setEnabled(false);
    return field;
}

} // namespace

QWidget *OptionControls::field() const
{
    if (text)
        return text;
    return list;
}

QString OptionControls::fieldText() const
{
    if (text)
        return text->text();
    if (list)
        return list->currentText();
    return QString();
}

void buildOptionPages(OptionControlSet &w, const std::array<QGroupBox *, 8> &frames)
{
    // The controls are made page by page, row by row from the top and left to right, which is
    // the order the keyboard's Tab follows.
    const auto &table = optionTable();
    std::vector<Making> order;
    for (const OptionRow &row : table) {
        order.push_back({&row, false});
        if (row.kind != ValueKind::None)
            order.push_back({&row, true});
    }
    std::stable_sort(order.begin(), order.end(), [](const Making &a, const Making &b) {
        return std::tuple(a.row->page, a.place().top, a.place().left) <
               std::tuple(b.row->page, b.place().top, b.place().left);
    });
    for (const Making &m : order) {
        OptionControls &c = w[static_cast<std::size_t>(m.row - table.data())];
        c.row = m.row;
        QGroupBox *page = frames[static_cast<std::size_t>(m.row->page)];
        const Place &p = m.place();
        placeTw(make(m, page, c), p.left, p.top, p.width, p.height);
    }
    // What a start gives the emulator without a card chosen, said where the card is chosen.
    auto *cardDefault =
        new QLabel(QCoreApplication::translate("OptionPages", "Without \"PreSelect Sound Card\", Kivrel gives the "
                                                              "emulator and DOSBox a Sound Blaster, so that no game "
                                                              "stops at the emulator's question for a sound card."),
                   frames[static_cast<std::size_t>(OptionPage::Audio)]);
    cardDefault->setObjectName(u"lblSoundCardDefault"_s);
    cardDefault->setTextFormat(Qt::PlainText);
    cardDefault->setWordWrap(true);
    cardDefault->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTw(cardDefault, 120, 2640, 5295, 1140);
    // The rules are connected once every field exists; each list is labelled by its check box.
    for (const OptionControls &c : w) {
        connectRule(w, c);
        if (auto *choice = qobject_cast<CaptionedChoice *>(c.list))
            choice->setCaption(c.box);
    }
}

void fillNumericLists(const OptionControlSet &w)
{
    for (const OptionControls &c : w) {
        if (!c.row->isNumericList())
            continue;
        const int chosen = c.list->currentIndex();
        c.list->addItems(numberItems(c.row->firstNumber, c.row->lastNumber));
        // Adding to an empty list would choose its first item; filling chooses none.
        c.list->setCurrentIndex(chosen);
    }
}

bool setListText(QComboBox &list, const QString &text)
{
    if (text.isEmpty())
        return false;
    const int index = list.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    list.setCurrentIndex(index);
    return true;
}

} // namespace kivrel
