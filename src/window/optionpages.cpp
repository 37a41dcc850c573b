#include "window/optionpages.h"

#include "settings/optiontable.h"
#include "window/formMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

enum class Kind { Check, List, Text };

// The rule a check box runs when its state changes.
enum class Rule {
    None,     // no handler
    Enabling, // its value field is enabled exactly while it is checked
    Joy,      // chkJoy_Click: the enabling rule, then the joystick rule
    HotRod,   // chkHR_Click: the joystick rule
    HotRodSE, // chkHRSE_Click: the joystick rule
};

// Index of each option page in the page list (FormMain::frames).
enum Page { Video = 1, Advanced = 2, Vectors = 3, Audio = 4, Controls = 5, Misc = 6 };

struct ControlRow {
    ControlRow(Page page, Kind kind, QString name, QString caption, QStringList items, int left, int top, int width,
               int height, Rule rule = Rule::None)
        : page(page), kind(kind), name(std::move(name)), caption(std::move(caption)), items(std::move(items)),
          left(left), top(top), width(width), height(height), rule(rule)
    {
    }
    Page page;
    Kind kind;
    QString name;
    QString caption;              // a check box's caption, a text box's initial text
    QStringList items;            // a drop-down list's fixed items (the numeric lists are filled at start-up)
    int left, top, width, height; // twips, relative to the page
    Rule rule;                    // a check box's value field is the one the option table gives it
};

ControlRow check(Page page, const QString &name, const QString &caption, int left, int top, int width, int height,
                 Rule rule = Rule::None)
{
    return {page, Kind::Check, name, caption, {}, left, top, width, height, rule};
}

ControlRow list(Page page, const QString &name, const QStringList &items, int left, int top, int width, int height)
{
    return {page, Kind::List, name, {}, items, left, top, width, height};
}

ControlRow text(Page page, const QString &name, int left, int top, int width, int height)
{
    return {page, Kind::Text, name, u"Set Offset"_s, {}, left, top, width, height};
}

// Every control of the option pages, row by row from the top of each page. A drop-down list with
// no items here is a numeric choice list, filled at start-up.
const std::vector<ControlRow> &controlTable()
{
    using enum Rule;
    // clang-format off
    static const std::vector<ControlRow> rows{
        check(Video, u"chkRes"_s, u"Specify Resolution"_s,           120,  360, 1695, 255, Enabling),
        list(Video, u"cmbRes"_s, {u"320x240"_s, u"640x480"_s, u"800x600"_s, u"1024x768"_s, u"1152x864"_s,
                                  u"1280x1024"_s},                   2760,  360, 2535, 315),
        check(Video, u"chkDepth"_s, u"Force Depth"_s,                 120,  840, 1695, 255, Enabling),
        list(Video, u"cmbDepth"_s, {u"8"_s, u"16"_s},                2760,  840, 2535, 315),
        check(Video, u"chkSkipCol"_s, u"Use Column Skip"_s,           120, 1320, 1695, 255, Enabling),
        text(Video, u"txtSkipCol"_s,                                 2760, 1320, 2535, 285),
        check(Video, u"chkSkipLines"_s, u"Use Line Skip "_s,        120, 1800, 1335, 195, Enabling),
        text(Video, u"txtSkipLines"_s,                               2760, 1800, 2535, 285),
        check(Video, u"chkNoScan"_s, u"No Scan Lines"_s,              120, 2280, 1935, 255),
        check(Video, u"chkTweak"_s, u"Use Tweaked Resolutions"_s,     120, 2640, 2295, 255),
        check(Video, u"chk3Buffer"_s, u"Use Triple Buffer"_s,         120, 2880, 1575, 255),
        check(Video, u"chkVSync"_s, u"Use VSync"_s,                   120, 3120, 2295, 255),

        check(Advanced, u"chkGamma"_s, u"Gamma Correction"_s,         120,  360, 1935, 255, Enabling),
        list(Advanced, u"cmbGamma"_s, {},                            2760,  360, 2415, 315),
        check(Advanced, u"chkVGAFreq"_s, u"Force VGA Frequency"_s,    120,  840, 2055, 255, Enabling),
        list(Advanced, u"cmbVGAFreq"_s, {u"1"_s, u"2"_s, u"3"_s},    2760,  840, 2415, 315),
        check(Advanced, u"chkMon"_s, u"Force Monitor Type"_s,         120, 1320, 1815, 255, Enabling),
        list(Advanced, u"cmbMon"_s, {u"standard"_s, u"ntsc"_s, u"pal"_s, u"arcade"_s},
                                                                     2760, 1320, 2415, 315),
        check(Advanced, u"chkOffX"_s, u"Offset X"_s,                  120, 1800,  975, 255, Enabling),
        list(Advanced, u"cmbOffX"_s, {},                             1200, 1800, 1215, 315),
        check(Advanced, u"chkOffY"_s, u"Offset Y"_s,                 2760, 1800,  975, 255, Enabling),
        list(Advanced, u"cmbOffY"_s, {},                             3840, 1800, 1215, 315),
        check(Advanced, u"chkNTSC"_s, u"Force NTSC Mode/Frequencies"_s, 120, 2280, 2655, 255),
        check(Advanced, u"chkAlwaysSync"_s, u"Unconditional VSync"_s, 120, 2640, 1815, 255),
        check(Advanced, u"chkROR"_s, u"Rotate Image Right"_s,         120, 3000, 1695, 255),
        check(Advanced, u"chkROL"_s, u"Rotate Image Left"_s,         2760, 3000, 1695, 255),
        check(Advanced, u"chkFlipX"_s, u"Flip Image X"_s,             120, 3240, 1215, 255),
        check(Advanced, u"chkFlipY"_s, u"Flip Image Y"_s,            2760, 3240, 1215, 255),
        check(Advanced, u"chkNOR"_s, u"No Rotate"_s,                  120, 3480, 1455, 255),

        check(Vectors, u"chkFlicker"_s, u"Vector Flicker"_s,          120,  360, 2295, 255, Enabling),
        list(Vectors, u"cmbFlicker"_s, {},                           2880,  360, 2415, 315),
        check(Vectors, u"chkBeam"_s, u"Beam Width"_s,                 120,  840, 1455, 255, Enabling),
        list(Vectors, u"cmbBeam"_s, {},                              2880,  840, 2415, 315),
        check(Vectors, u"chkTrans"_s, u"Disable Translucency"_s,      120, 1320, 2295, 255),
        check(Vectors, u"chkAntiAlias"_s, u"Disable Antialiasing"_s,  120, 1680, 2415, 255),

        check(Audio, u"chkSoundCard"_s, u"PreSelect Sound Card"_s, 120,  360, 2055, 255, Enabling),
        list(Audio, u"cmbSoundCard"_s, soundCardItems(),             2760,  360, 2535, 315),
        check(Audio, u"chkSR"_s, u"Specify Sample Rate"_s,            120,  840, 1935, 255, Enabling),
        list(Audio, u"cmbSR"_s, {u"8000"_s, u"11025"_s, u"12000"_s, u"16000"_s, u"22050"_s, u"24000"_s, u"32000"_s,
                                 u"44100"_s, u"48000"_s},            2760,  840, 2535, 315),
        check(Audio, u"chkVol"_s, u"Specify Volume (dB)"_s,           120, 1320, 2415, 255, Enabling),
        list(Audio, u"cmbVol"_s, {},                                 2760, 1320, 2535, 315),
        check(Audio, u"chkym3812"_s, u"True YM3812OPL Emulation"_s,   120, 1920, 2535, 255),
        check(Audio, u"chkNoStereo"_s, u"Monoraul Sound"_s,           120, 2280, 1575, 255),

        check(Controls, u"chkJoy"_s, u"Use Joystick"_s,               120,  360, 2175, 255, Joy),
        list(Controls, u"cmbJoy"_s, {u"auto"_s, u"standard"_s, u"dual"_s, u"4button"_s, u"6button"_s, u"8button"_s,
                                     u"fspro"_s, u"wingex"_s, u"wingwarrior"_s, u"sidewinder"_s, u"gamepadpro"_s,
                                     u"grip"_s, u"grip4"_s, u"sneslpt1"_s, u"sneslpt2"_s, u"sneslpt3"_s,
                                     u"psxlpt1"_s, u"psxlpt2"_s, u"psxlpt3"_s, u"n64lpt1"_s, u"n64lpt2"_s,
                                     u"n64lpt3"_s},                  2880,  360, 2415, 315),
        check(Controls, u"chkHR"_s, u"Use HotRod Joystick"_s,         120,  840, 1935, 195, HotRod),
        check(Controls, u"chkHRSE"_s, u"Use HotRod SE Joystick"_s,    120, 1200, 2175, 255, HotRodSE),

        check(Misc, u"chkCheats"_s, u"Activate Cheats"_s,             120,  360, 1455, 255),
        check(Misc, u"chkDebug"_s, u"Debug Mode"_s,                   120,  720, 2055, 375),
        check(Misc, u"chkMouse"_s, u"Enable Mouse Support"_s,         120, 1200, 2055, 255),
    };
    // clang-format on
    return rows;
}

// The six numeric choice lists, in the order start-up fills them.
struct NumericList {
    QString name;
    int first;
    int last;
};

const std::array<NumericList, 6> &numericLists()
{
    static const std::array<NumericList, 6> lists{{
        {u"cmbVol"_s, -12, 12},
        {u"cmbOffX"_s, -8, 8},
        {u"cmbOffY"_s, -16, 16},
        {u"cmbGamma"_s, 1, 12},
        {u"cmbBeam"_s, 1, 16},
        {u"cmbFlicker"_s, 0, 100},
    }};
    return lists;
}

QCheckBox *checkBox(FormMain &w, const QString &name)
{
    return w.findChild<QCheckBox *>(name);
}

// Enabling rule: the value field is disabled while the box is unchecked and enabled while it is
// checked. Its chosen item or text stays as it is.
void enablingRule(QCheckBox &box, QWidget &field)
{
    if (!box.isChecked())
        field.setEnabled(false);
    if (box.isChecked())
        field.setEnabled(true);
}

// The joystick rule: "Use Joystick", "Use HotRod Joystick" and "Use HotRod SE Joystick" exclude one
// another. Unchecking a box runs its own handler before the next step, nested inside this one.
void chkJoy_Click(FormMain &w)
{
    QCheckBox *joy = checkBox(w, u"chkJoy"_s);
    enablingRule(*joy, *w.findChild<QWidget *>(optionOfCheckBox(u"chkJoy"_s)->valueField));
    if (joy->isChecked()) {
        checkBox(w, u"chkHR"_s)->setChecked(false);
        checkBox(w, u"chkHRSE"_s)->setChecked(false);
    }
}

void chkHR_Click(FormMain &w)
{
    if (checkBox(w, u"chkHR"_s)->isChecked()) {
        checkBox(w, u"chkHRSE"_s)->setChecked(false);
        checkBox(w, u"chkJoy"_s)->setChecked(false);
    }
}

void chkHRSE_Click(FormMain &w)
{
    if (checkBox(w, u"chkHRSE"_s)->isChecked()) {
        checkBox(w, u"chkHR"_s)->setChecked(false);
        checkBox(w, u"chkJoy"_s)->setChecked(false);
    }
}

// The click handler of a check box with a rule, from its row of the table.
void connectRule(FormMain &w, QCheckBox *box, const ControlRow &row)
{
    switch (row.rule) {
    case Rule::None: return;
    case Rule::Enabling: {
        QWidget *field = w.findChild<QWidget *>(optionOfCheckBox(row.name)->valueField);
        QObject::connect(box, &QCheckBox::toggled, &w, [box, field] { enablingRule(*box, *field); });
        return;
    }
    case Rule::Joy: QObject::connect(box, &QCheckBox::toggled, &w, [&w] { chkJoy_Click(w); }); return;
    case Rule::HotRod: QObject::connect(box, &QCheckBox::toggled, &w, [&w] { chkHR_Click(w); }); return;
    case Rule::HotRodSE: QObject::connect(box, &QCheckBox::toggled, &w, [&w] { chkHRSE_Click(w); }); return;
    }
}

} // namespace

void buildOptionPages(FormMain &w)
{
    const std::vector<ControlRow> &rows = controlTable();
    for (const ControlRow &row : rows) {
        QGroupBox *page = w.frames[static_cast<std::size_t>(row.page)];
        QWidget *control = nullptr;
        switch (row.kind) {
        case Kind::Check: control = new QCheckBox(row.caption, page); break;
        case Kind::List: {
            auto *list = new QComboBox(page);
            list->setEditable(false);
            list->addItems(row.items);
            list->setCurrentIndex(-1);
            control = list;
            break;
        }
        case Kind::Text: control = new QLineEdit(row.caption, page); break;
        }
        control->setObjectName(row.name);
        placeTw(control, row.left, row.top, row.width, row.height);
        // Every value field starts disabled; every check box enabled and unchecked.
        if (row.kind != Kind::Check)
            control->setEnabled(false);
    }
    // The rules are connected once every field exists.
    for (const ControlRow &row : rows) {
        if (row.kind == Kind::Check)
            connectRule(w, checkBox(w, row.name), row);
    }
}

void fillNumericLists(FormMain &w)
{
    for (const NumericList &numeric : numericLists()) {
        auto *list = w.findChild<QComboBox *>(numeric.name);
        const int chosen = list->currentIndex();
        list->addItems(numberItems(numeric.first, numeric.last));
        // Adding to an empty list would choose its first item; filling chooses none.
        list->setCurrentIndex(chosen);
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
