#include "settings/optiontable.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "window/optionpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::Harness;

namespace {

template <typename T>
T *child(FormMain &w, const QString &name)
{
    T *widget = w.findChild<T *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

class OptionPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = &h.make();
        fillNumericLists(*w);
    }
    QCheckBox *box(const QString &name) { return child<QCheckBox>(*w, name); }
    QComboBox *list(const QString &name) { return child<QComboBox>(*w, name); }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

TEST(OptionPagesCreated, ControlsAndInitialStates)
{
    Harness h;
    FormMain &w = h.make();
    const std::array<QGroupBox *, 6> pages{
        control<QGroupBox>(w, "frameVideo"),    control<QGroupBox>(w, "frameVAdvanced"),
        control<QGroupBox>(w, "frameVectors"),  control<QGroupBox>(w, "frameAudio"),
        control<QGroupBox>(w, "frameControls"), control<QGroupBox>(w, "frameMisc")};
    std::size_t boxes = 0, lists = 0, texts = 0;
    for (QGroupBox *page : pages) {
        for (QCheckBox *b : page->findChildren<QCheckBox *>()) {
            ++boxes;
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
            EXPECT_TRUE(b->isEnabled());
            EXPECT_FALSE(b->isTristate());
        }
        for (QComboBox *l : page->findChildren<QComboBox *>()) {
            if (l->objectName().startsWith(u"cmbOptionsFor"_s)) { // "Options for:", no option of its own
                EXPECT_TRUE(l->isEnabled());
                EXPECT_EQ(l->currentText(), u"All games"_s);
                continue;
            }
            // A game's own DOSBox settings: shown as for all games, offered only for one game.
            if (l->objectName().startsWith(u"cmbDosBox"_s) || l->objectName() == u"cmbFrameskip"_s) {
                EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
                EXPECT_EQ(l->currentIndex(), 0) << l->objectName().toStdString();
                continue;
            }
            ++lists;
            EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
            EXPECT_FALSE(l->isEditable());
            EXPECT_EQ(l->currentIndex(), -1) << l->objectName().toStdString();
            EXPECT_EQ(l->currentText(), QString());
        }
        for (QLineEdit *t : page->findChildren<QLineEdit *>()) {
            if (t->objectName() == u"qt_spinbox_lineedit"_s)
                continue; // the fixed cycles' number, not an option's text
            ++texts;
            EXPECT_FALSE(t->isEnabled());
            EXPECT_EQ(t->text(), u"Set Offset"_s);
        }
    }
    EXPECT_EQ(boxes, 35u);
    EXPECT_EQ(lists, 13u);
    EXPECT_EQ(texts, 2u);

    // The profile's table and the pages name the same controls, each of the right kind.
    for (const OptionRow &row : optionTable()) {
        EXPECT_NE(w.findChild<QCheckBox *>(row.checkBox), nullptr) << row.checkBox.toStdString();
        if (row.kind == ValueKind::Text) {
            EXPECT_NE(w.findChild<QLineEdit *>(row.valueField), nullptr) << row.valueField.toStdString();
        } else if (row.kind != ValueKind::None) {
            EXPECT_NE(w.findChild<QComboBox *>(row.valueField), nullptr) << row.valueField.toStdString();
        }
    }
    // The numeric lists are empty until start-up fills them.
    for (const QString &name : {u"cmbVol"_s, u"cmbOffX"_s, u"cmbOffY"_s, u"cmbGamma"_s, u"cmbBeam"_s, u"cmbFlicker"_s})
        EXPECT_EQ(child<QComboBox>(w, name)->count(), 0) << name.toStdString();
}

TEST(OptionPagesCreated, CaptionsItemsAndPlaces)
{
    Harness h;
    FormMain &w = h.make();
    struct Caption {
        QString name;
        QGroupBox *page;
        QString caption;
    };
    const Caption captions[] = {
        {u"chkSkipLines"_s, control<QGroupBox>(w, "frameVideo"),
         u"Use Line Skip "_s}, // the trailing space is the caption's
        {u"chkNTSC"_s, control<QGroupBox>(w, "frameVAdvanced"), u"Force NTSC Mode/Frequencies"_s},
        {u"chkAntiAlias"_s, control<QGroupBox>(w, "frameVectors"), u"Disable Antialiasing"_s},
        {u"chkNoStereo"_s, control<QGroupBox>(w, "frameAudio"), u"Monoraul Sound"_s},
        {u"chkym3812"_s, control<QGroupBox>(w, "frameAudio"), u"True YM3812OPL Emulation"_s},
        {u"chkHRSE"_s, control<QGroupBox>(w, "frameControls"), u"Use HotRod SE Joystick"_s},
        {u"chkMouse"_s, control<QGroupBox>(w, "frameMisc"), u"Enable Mouse Support"_s},
    };
    for (const Caption &c : captions) {
        QCheckBox *b = child<QCheckBox>(w, c.name);
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->parentWidget(), c.page) << c.name.toStdString();
    }
    EXPECT_EQ(itemsOf(child<QComboBox>(w, u"cmbSoundCard"_s)),
              (QStringList{u"0-Silence"_s, u"1-Sound Blaster"_s, u"2-Pro Audio Spectrum"_s, u"3-Ultrasound Max"_s,
                           u"4-Ultrasound"_s, u"5-Windows Sound System"_s, u"6-Ensoniq Soundscape"_s}));
    const QStringList joy = itemsOf(child<QComboBox>(w, u"cmbJoy"_s));
    EXPECT_EQ(joy.size(), 22);
    EXPECT_EQ(joy.front(), u"auto"_s);
    EXPECT_EQ(joy.back(), u"n64lpt3"_s);
    EXPECT_EQ(itemsOf(child<QComboBox>(w, u"cmbSR"_s)).join(u','),
              u"8000,11025,12000,16000,22050,24000,32000,44100,48000"_s);

    // Twips to pixels: 15 twips are one pixel.
    EXPECT_EQ(child<QComboBox>(w, u"cmbOffY"_s)->geometry(), QRect(256, 120, 81, 21));
    EXPECT_EQ(child<QCheckBox>(w, u"chkDebug"_s)->geometry(), QRect(8, 48, 137, 25));
}

TEST_F(OptionPages, NumericListsAfterStartUp)
{
    FormMain &started = h.start();
    struct Case {
        QString name;
        int count;
        QString first, last;
    };
    const Case cases[] = {
        {u"cmbVol"_s, 25, u"-12"_s, u"12"_s},  {u"cmbOffX"_s, 17, u"-8"_s, u"8"_s},
        {u"cmbOffY"_s, 33, u"-16"_s, u"16"_s}, {u"cmbGamma"_s, 12, u"1"_s, u"12"_s},
        {u"cmbBeam"_s, 16, u"1"_s, u"16"_s},   {u"cmbFlicker"_s, 101, u"0"_s, u"100"_s},
    };
    for (const Case &c : cases) {
        QComboBox *l = child<QComboBox>(started, c.name);
        const QStringList items = itemsOf(l);
        ASSERT_EQ(items.size(), c.count) << c.name.toStdString();
        EXPECT_EQ(items.front(), c.first);
        EXPECT_EQ(items.back(), c.last);
        EXPECT_EQ(l->currentIndex(), -1) << c.name.toStdString(); // filling chooses none
    }
    EXPECT_EQ(itemsOf(child<QComboBox>(started, u"cmbVol"_s)).mid(10, 5),
              (QStringList{u"-2"_s, u"-1"_s, u"0"_s, u"1"_s, u"2"_s}));
}

// The enabling rule for all fifteen pairs: the field follows its box and keeps its content.
TEST_F(OptionPages, EnablingRuleKeepsContent)
{
    for (const OptionRow &row : optionTable()) {
        if (row.kind == ValueKind::None)
            continue;
        SCOPED_TRACE(row.checkBox.toStdString());
        QCheckBox *b = box(row.checkBox);
        QWidget *field = child<QWidget>(*w, row.valueField);
        auto content = [&] {
            if (auto *l = qobject_cast<QComboBox *>(field))
                return l->currentText();
            return static_cast<QLineEdit *>(field)->text();
        };

        b->setChecked(true);
        EXPECT_TRUE(field->isEnabled());
        if (auto *l = qobject_cast<QComboBox *>(field))
            l->setCurrentIndex(l->count() - 1);
        else
            static_cast<QLineEdit *>(field)->setText(u" 1 2 "_s);
        const QString chosen = content();
        ASSERT_FALSE(chosen.isEmpty());

        b->setChecked(false);
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(content(), chosen);
        b->click(); // a user's click runs the same rule
        EXPECT_TRUE(field->isEnabled());
        EXPECT_EQ(content(), chosen);
    }
}

TEST_F(OptionPages, RuleRunsOnlyOnARealChange)
{
    // Checking without choosing leaves the list enabled with the empty text.
    box(u"chkDepth"_s)->setChecked(true);
    EXPECT_TRUE(list(u"cmbDepth"_s)->isEnabled());
    EXPECT_EQ(list(u"cmbDepth"_s)->currentText(), QString());

    // Setting a box to the state it has runs nothing: the field's state is not touched.
    list(u"cmbRes"_s)->setEnabled(true);
    box(u"chkRes"_s)->setChecked(false);
    EXPECT_TRUE(list(u"cmbRes"_s)->isEnabled());
}

TEST_F(OptionPages, BoxesWithoutARuleAreIndependent)
{
    const QStringList names{u"chkROR"_s, u"chkROL"_s, u"chkNOR"_s, u"chkFlipX"_s, u"chkFlipY"_s, u"chkNTSC"_s};
    for (const QString &name : names)
        box(name)->click();
    for (const QString &name : names)
        EXPECT_TRUE(box(name)->isChecked()) << name.toStdString();
    EXPECT_FALSE(list(u"cmbMon"_s)->isEnabled());
}

TEST_F(OptionPages, JoystickRule)
{
    struct Case {
        const char *what;
        std::array<bool, 3> before; // Joy, HR, HRSE
        QString click;
        std::array<bool, 3> after;
    };
    const Case cases[] = {
        {"HR over Joy", {true, false, false}, u"chkHR"_s, {false, true, false}},
        {"Joy over HR", {false, true, false}, u"chkJoy"_s, {true, false, false}},
        {"HRSE over HR", {false, true, false}, u"chkHRSE"_s, {false, false, true}},
        {"HR over HRSE", {false, false, true}, u"chkHR"_s, {false, true, false}},
        {"Joy over HRSE", {false, false, true}, u"chkJoy"_s, {true, false, false}},
        {"uncheck Joy", {true, false, false}, u"chkJoy"_s, {false, false, false}},
        {"uncheck HR", {false, true, false}, u"chkHR"_s, {false, false, false}},
        {"uncheck HRSE", {false, false, true}, u"chkHRSE"_s, {false, false, false}},
        {"HR alone", {false, false, false}, u"chkHR"_s, {false, true, false}},
    };
    const QStringList names{u"chkJoy"_s, u"chkHR"_s, u"chkHRSE"_s};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        h.make();
        w = h.window.get();
        fillNumericLists(*w);
        list(u"cmbJoy"_s)->setCurrentIndex(0); // "auto"
        for (int i = 0; i < 3; ++i)
            box(names[i])->setChecked(c.before[i]);
        box(c.click)->click();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box(names[i])->isChecked(), c.after[i]) << names[i].toStdString();
        EXPECT_EQ(list(u"cmbJoy"_s)->isEnabled(), c.after[0]);
        EXPECT_EQ(list(u"cmbJoy"_s)->currentText(), u"auto"_s); // kept through every change
    }
}

TEST_F(OptionPages, JoystickRuleOrderAndNesting)
{
    // Record each change after the box's own handler has run, and what cmbJoy showed then.
    QStringList log;
    for (const QString &name : {u"chkJoy"_s, u"chkHR"_s, u"chkHRSE"_s}) {
        QCheckBox *b = box(name);
        QObject::connect(b, &QCheckBox::toggled, w, [this, &log, name](bool on) {
            log.append(name + (on ? u"+"_s : u"-"_s) + (list(u"cmbJoy"_s)->isEnabled() ? u"E"_s : u"d"_s));
        });
    }
    // chkJoy_Click enables cmbJoy before it unchecks chkHR, whose own handler runs nested.
    box(u"chkHR"_s)->setChecked(true);
    log.clear();
    box(u"chkJoy"_s)->setChecked(true);
    EXPECT_EQ(log, (QStringList{u"chkHR-E"_s, u"chkJoy+E"_s}));

    // chkHR_Click unchecks chkHRSE first, then chkJoy (whose handler disables cmbJoy at once).
    {
        const QSignalBlocker quiet(box(u"chkHRSE"_s));
        box(u"chkHRSE"_s)->setChecked(true); // both checked, only possible behind the rules' back
    }
    log.clear();
    box(u"chkHR"_s)->setChecked(true);
    EXPECT_EQ(log, (QStringList{u"chkHRSE-E"_s, u"chkJoy-d"_s, u"chkHR+d"_s}));

    // chkHRSE_Click: chkHR first, then chkJoy.
    {
        const QSignalBlocker quiet(box(u"chkJoy"_s));
        box(u"chkJoy"_s)->setChecked(true);
    }
    log.clear();
    box(u"chkHRSE"_s)->setChecked(true);
    EXPECT_EQ(log, (QStringList{u"chkHR-d"_s, u"chkJoy-d"_s, u"chkHRSE+d"_s}));
}

TEST_F(OptionPages, ListTakesOnlyItsOwnItems)
{
    QComboBox *mon = list(u"cmbMon"_s);
    struct Case {
        QString text;
        bool taken;
    };
    const Case cases[] = {
        {u"pal"_s, true},   {u"arcade"_s, true},     {u"PAL"_s, false}, {u"pal "_s, false},
        {QString(), false}, {u"standardx"_s, false}, {u"ntsc"_s, true},
    };
    QString shown = mon->currentText();
    EXPECT_FALSE(setListText(*mon, QString())); // refused while nothing is chosen too
    EXPECT_EQ(mon->currentIndex(), -1);
    for (const Case &c : cases) {
        EXPECT_EQ(setListText(*mon, c.text), c.taken) << c.text.toStdString();
        if (c.taken)
            shown = c.text;
        EXPECT_EQ(mon->currentText(), shown) << c.text.toStdString();
    }
    EXPECT_TRUE(setListText(*list(u"cmbVol"_s), u"-12"_s));
    EXPECT_FALSE(setListText(*list(u"cmbVol"_s), u"+1"_s));
    EXPECT_FALSE(setListText(*list(u"cmbVol"_s), u"01"_s));
    EXPECT_EQ(list(u"cmbVol"_s)->currentText(), u"-12"_s);
}

TEST_F(OptionPages, TextBoxTakesAnyText)
{
    box(u"chkSkipCol"_s)->setChecked(true);
    QLineEdit *text = child<QLineEdit>(*w, u"txtSkipCol"_s);
    for (const QString &value : {QString(), u"   "_s, u" a b "_s, u"\"x\" %1 & |"_s}) {
        text->setText(value);
        EXPECT_EQ(text->text(), value);
    }
}

TEST_F(OptionPages, APastedLineBreakBecomesASpaceAndNeverASecondProfileLine)
{
    // Pasting "1", a line break and "mouse" into "Use Line Skip": one line in the box, and one
    // line in the profile, so the next load does not turn on "Enable Mouse Support".
    box(u"chkSkipLines"_s)->setChecked(true);
    QLineEdit *text = child<QLineEdit>(*w, u"txtSkipLines"_s);
    for (const QString &pasted : {u"1\nmouse"_s, u"1\r\nmouse"_s, u"1\rmouse"_s}) {
        QGuiApplication::clipboard()->setText(pasted);
        text->selectAll();
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text->text(), QString(pasted).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u' ').replace(u'\n', u' '));
    }
    w->SaveProfile();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "skiplines 1 mouse\r\n");
    w = &h.make(); // a new start
    fillNumericLists(*w);
    w->LoadProfile();
    EXPECT_FALSE(box(u"chkMouse"_s)->isChecked());

    // A line break set by the program is refused by the save, and the old profile stays.
    box(u"chkSkipLines"_s)->setChecked(true);
    child<QLineEdit>(*w, u"txtSkipLines"_s)->setText(u"1\nmouse"_s);
    w->menuSave_Click();
    ASSERT_EQ(h.messageBox.texts().size(), 1);
    EXPECT_TRUE(h.messageBox.texts()[0].contains(u"\"Use Line Skip\" holds a line break"_s))
        << h.messageBox.texts()[0].toStdString();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), "skiplines 1 mouse\r\n");
}

TEST_F(OptionPages, EveryValueFieldIsAnnouncedByItsCheckBoxCaption)
{
    for (const OptionRow &row : optionTable()) {
        if (row.valueField.isEmpty())
            continue;
        const auto *box = child<QCheckBox>(*w, row.checkBox);
        const auto *field = child<QWidget>(*w, row.valueField);
        EXPECT_EQ(field->accessibleName(), box->text().trimmed()) << row.valueField.toStdString();
    }
    EXPECT_EQ(child<QLineEdit>(*w, u"txtSkipLines"_s)->accessibleName(), u"Use Line Skip"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->accessibleName(), u"Games"_s);
}

// The Audio page says what a start gives without a card chosen, as plain text readable by a
// screen reader, below the page's controls.
TEST_F(OptionPages, TheAudioPageSaysWhichCardAStartGivesWithoutOne)
{
    auto *said = child<QLabel>(*w, u"lblSoundCardDefault"_s);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->parentWidget(), control<QGroupBox>(*w, "frameAudio"));
    EXPECT_TRUE(said->text().contains(u"\"PreSelect Sound Card\""_s)) << said->text().toStdString();
    EXPECT_TRUE(said->text().contains(u"a Sound Blaster"_s)) << said->text().toStdString();
    EXPECT_EQ(said->textFormat(), Qt::PlainText);
    EXPECT_TRUE(said->wordWrap());
    for (QWidget *other : said->parentWidget()->findChildren<QWidget *>()) {
        if (other != said && other->parentWidget() == said->parentWidget()) {
            EXPECT_FALSE(other->geometry().intersects(said->geometry())) << other->objectName().toStdString();
        }
    }
}
