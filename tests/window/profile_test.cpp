/*
 * Checks how the check boxes, lists and text boxes of the option page turn into the lines of
 * Kivrel.cfg and back. Saving tests set controls, save and compare the file's bytes; loading tests
 * write bytes, load them and look at the controls. Both walk optionTable(), so box, field and
 * keyword are taken from the table. The fixture holds the harness and the current window, and a
 * test that needs untouched controls asks for a new window first, because a load adds to what is
 * there. The remaining tests cover start-up, unreadable or garbled files, a folder that refuses
 * writing, and a file slot already in use.
 */
#include "platform/failure.h"
#include "settings/optiontable.h"
#include "settings/profile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "window/optionpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;
using kivrel::test::Harness;
using kivrel::test::ReadOnlyFolder;

namespace {

// Null when the window has no check box of that name, and the callers use the result unchecked, so
// a misspelt name crashes the test instead of failing it.
QCheckBox *box(FormMain &w, const QString &name)
{
    return w.findChild<QCheckBox *>(name);
}
// Null also when the name belongs to a text box, which LoadedLines uses to tell the two kinds of
// field apart.
QComboBox *list(FormMain &w, const QString &name)
{
    return w.findChild<QComboBox *>(name);
}
QLineEdit *text(FormMain &w, const QString &name)
{
    return w.findChild<QLineEdit *>(name);
}

// Checks a box and chooses a list item by its text, as the user would.
void choose(FormMain &w, const QString &boxName, const QString &listName, const QString &item)
{
    box(w, boxName)->setChecked(true);
    QComboBox *l = list(w, listName);
    // An item the list does not hold gives index -1, which empties the choice, so the comparison
    // below fails rather than an old choice passing for the new one.
    l->setCurrentIndex(l->findText(item));
    // ASSERT leaves only this function: the calling test is marked as failed but runs on.
    ASSERT_EQ(l->currentText(), item);
}

// Everything the profile touches, and the fields' enabled states: one line per option. With
// savedOnly, the value of an unchecked option is left out, since the profile does not hold it.
std::string snapshot(FormMain &w, bool savedOnly = false)
{
    QStringList state;
    for (const OptionRow &row : optionTable()) {
        const bool on = box(w, row.checkBox)->isChecked();
        QString s = row.checkBox + (on ? u"+"_s : u"-"_s);
        // Deliberately empty: the line stays as the box's name and a minus sign, for instance
        // "chkVol-".
        if (savedOnly && !on) {
        } else if (row.kind == ValueKind::Text) {
            QLineEdit *t = text(w, row.valueField);
            // The brackets keep spaces at either end of the text visible in a failure message.
            s += (t->isEnabled() ? u" E ["_s : u" d ["_s) + t->text() + u"]"_s;
        } else if (row.kind != ValueKind::None) {
            QComboBox *l = list(w, row.valueField);
            // The index, not the text, so that a list without a choice shows as -1: a checked
            // chkDepth with nothing chosen gives "chkDepth+ E -1".
            s += (l->isEnabled() ? u" E "_s : u" d "_s) + QString::number(l->currentIndex());
        }
        state.append(s);
    }
    return state.join(u'\n').toStdString();
}

// One harness for each test, with one window at a time in w. The saved() and load() helpers also
// check that the file slot was closed again, so each test that goes through them covers that as
// well.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A newly created window with its numeric lists filled, as start-up leaves it before the load.
    FormMain &fresh()
    {
        // w now means the new window, so controls looked up earlier belong to another one. Files
        // in the program folder stay, which is how RoundTrip carries a profile from one window to
        // the next.
        w = &h.make();
        // Without its items a numeric list would refuse values such as "-12", from choose() as
        // well as from a profile.
        fillNumericLists(*w);
        return *w;
    }
    void writeProfile(const QByteArray &bytes) { h.program.write(u"Kivrel.cfg"_s, bytes); }
    QByteArray profileBytes() { return h.program.read(u"Kivrel.cfg"_s); }
    QByteArray saved()
    {
        // For saves that must succeed. Tests of a failing save call SaveProfile() directly, since
        // they expect it to throw.
        w->SaveProfile();
        EXPECT_FALSE(w->fileSlot().isOpen());
        return profileBytes();
    }
    void load()
    {
        w->LoadProfile();
        // Holds for a load that could not read its file too, and for one that found the slot
        // already open.
        EXPECT_FALSE(w->fileSlot().isOpen());
    }
    bool checked(const QString &name) { return box(*w, name)->isChecked(); }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

TEST_F(Profile, SavedBytes)
{
    struct Case {
        const char *what;
        std::function<void(FormMain &)> set;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"nothing checked", [](FormMain &) {}, ""},
        {"table order, whatever the order of checking",
         [](FormMain &w) {
             box(w, u"chk3Buffer"_s)->setChecked(true);
             box(w, u"chkNoScan"_s)->setChecked(true);
             choose(w, u"chkRes"_s, u"cmbRes"_s, u"640x480"_s);
         },
         "resolution 640x480\r\nnoscanlines\r\ntriplebuffer\r\n"},
        {"sound card as its digit",
         [](FormMain &w) { choose(w, u"chkSoundCard"_s, u"cmbSoundCard"_s, u"3-Ultrasound Max"_s); },
         "soundcard 3\r\n"},
        {"text box never edited, and with spaces",
         [](FormMain &w) {
             // The box is only checked, so the text it starts with, "Set Offset", is saved as if
             // it had been typed.
             box(w, u"chkSkipLines"_s)->setChecked(true);
             box(w, u"chkSkipCol"_s)->setChecked(true);
             text(w, u"txtSkipCol"_s)->setText(u"1 2"_s);
         },
         "skiplines Set Offset\r\nskipcolumns 1 2\r\n"},
        {"checked lists without a choice",
         [](FormMain &w) {
             // With no choice the keyword is still written, followed by a space and nothing else.
             // LoadedLines shows the way back: "depth " checks the box and leaves the list empty.
             box(w, u"chkDepth"_s)->setChecked(true);
             box(w, u"chkSoundCard"_s)->setChecked(true);
         },
         "depth \r\nsoundcard \r\n"},
        {"an unchecked option's value is not written",
         [](FormMain &w) {
             // The list keeps its -3 after the box is unchecked, so it is the box alone that
             // decides whether the line is written.
             choose(w, u"chkVol"_s, u"cmbVol"_s, u"-3"_s);
             box(w, u"chkVol"_s)->setChecked(false);
             choose(w, u"chkJoy"_s, u"cmbJoy"_s, u"grip4"_s);
             box(w, u"chkHRSE"_s)->setChecked(true); // unchecks chkJoy
             box(w, u"chkMouse"_s)->setChecked(true);
         },
         "hotrodse\r\nmouse\r\n"},
        {"numeric lists",
         [](FormMain &w) {
             choose(w, u"chkOffX"_s, u"cmbOffX"_s, u"-8"_s);
             choose(w, u"chkFlicker"_s, u"cmbFlicker"_s, u"100"_s);
             choose(w, u"chkVol"_s, u"cmbVol"_s, u"0"_s);
         },
         "centerx -8\r\nflicker 100\r\nvolume 0\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes checked by the case before would otherwise be saved with this one.
        fresh();
        c.set(*w);
        EXPECT_EQ(saved(), c.bytes);
    }
}

TEST_F(Profile, SaveReplacesTheWholeFile)
{
    // Written but not loaded: the window knows nothing of these lines, so neither the known option
    // nor the unknown line may survive the save.
    writeProfile("noscanlines\r\nvsync\r\nsomething by hand\r\n");
    box(*w, u"chkVSync"_s)->setChecked(true);
    EXPECT_EQ(saved(), "vsync\r\n");
}

// Every control state the table allows comes back from the file into a fresh window: every item
// of every list, every check box, text boxes with any text, each of the three joystick choices.
TEST_F(Profile, RoundTrip)
{
    const QString joysticks[] = {u"chkJoy"_s, u"chkHR"_s, u"chkHRSE"_s};
    // 101 rounds reach every item only of lists with at most 101 of them; a longer list needs a
    // higher bound.
    for (int item = 0; item <= 100; ++item) {
        SCOPED_TRACE(item);
        fresh();
        for (const OptionRow &row : optionTable())
            box(*w, row.checkBox)->setChecked(true);
        // Rounds 0, 1 and 2 pick chkJoy, chkHR and chkHRSE, round 3 chkJoy again. This has to
        // follow the loop that checks every box, which would otherwise undo the pick.
        box(*w, joysticks[item % 3])->setChecked(true); // the joystick rule leaves this one alone checked
        for (const OptionRow &row : optionTable()) {
            if (row.kind == ValueKind::Text) {
                // Odd rounds use spaces at both ends and a double one inside, which a load that
                // trimmed or joined spaces would lose.
                text(*w, row.valueField)->setText(item % 2 ? u" a  b "_s : QString::number(item));
            } else if (row.kind != ValueKind::None) {
                QComboBox *l = list(*w, row.valueField);
                // A short list stays at its last item once the rounds pass its end: with 5 items,
                // round 7 chooses index 4.
                l->setCurrentIndex(std::min(item, l->count() - 1));
            }
        }
        // Only the saved part can match. In round 1 chkHR is checked and chkJoy is not, so the
        // choice in cmbJoy does not reach the file.
        const std::string before = snapshot(*w, true);
        saved();
        // Loading into the same window would prove nothing, since the controls already hold the
        // expected state.
        fresh();
        load();
        EXPECT_EQ(snapshot(*w, true), before);
    }
}

TEST_F(Profile, LoadedLines)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList checked;                             // the boxes checked afterwards
        std::vector<std::pair<QString, QString>> values; // field, its text afterwards
    };
    // Some rules these cases fix: keywords match by case, so "Noscanlines" is skipped; "joystick
    // auto" counts as joy, with the value after the space; "soundcard 10" is not read as card 1
    // and, like 7 or no value, leaves the earlier 2 in place.
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"a saved profile",
         "resolution 640x480\r\nnoscanlines\r\ntriplebuffer\r\n",
         {u"chkRes"_s, u"chkNoScan"_s, u"chk3Buffer"_s},
         {{u"cmbRes"_s, u"640x480"_s}}},
        {"any order", "mouse\r\nvolume -12\r\n", {u"chkVol"_s, u"chkMouse"_s}, {{u"cmbVol"_s, u"-12"_s}}},
        {"prefix tests",
         "srate 22050\r\njoystick auto\r\n",
         {u"chkSR"_s, u"chkJoy"_s},
         {{u"cmbSR"_s, u"22050"_s}, {u"cmbJoy"_s, u"auto"_s}}},
        {"skipped lines", "Noscanlines\r\nnoscanlines \r\n\r\nfoo\r\n HOTROD\r\n", {}, {}},
        {"sound card digits", "soundcard 3\r\n", {u"chkSoundCard"_s}, {{u"cmbSoundCard"_s, u"3-Ultrasound Max"_s}}},
        {"sound card, other values",
         "soundcard 2\r\nsoundcard 7\r\nsoundcard 10\r\nsoundcard\r\n",
         {u"chkSoundCard"_s},
         {{u"cmbSoundCard"_s, u"2-Pro Audio Spectrum"_s}}},
        {"text box value with spaces",
         "skiplines 1 2\r\nskipcolumns \r\n",
         {u"chkSkipLines"_s, u"chkSkipCol"_s},
         {{u"txtSkipLines"_s, u"1 2"_s}, {u"txtSkipCol"_s, QString()}}},
        {"the last line wins",
         "gamma 3\r\ngamma 12\r\nmonitor pal\r\nmonitor ntsc\r\n",
         {u"chkGamma"_s, u"chkMon"_s},
         {{u"cmbGamma"_s, u"12"_s}, {u"cmbMon"_s, u"ntsc"_s}}},
        {"last line without a line end", "vsync\r\nbeam 16", {u"chkVSync"_s, u"chkBeam"_s}, {{u"cmbBeam"_s, u"16"_s}}},
        {"LF line ends", "vsync\nflipx\n", {u"chkVSync"_s, u"chkFlipX"_s}, {}},
        {"joystick then hotrod", "joy standard\r\nhotrod\r\n", {u"chkHR"_s}, {{u"cmbJoy"_s, u"standard"_s}}},
        {"hotrod then joystick", "hotrod\r\nhotrodse\r\njoy dual\r\n", {u"chkJoy"_s}, {{u"cmbJoy"_s, u"dual"_s}}},
        // A value the list refuses checks the box, leaves the list, and the load goes on.
        {"refused values do not stop the load",
         "depth \r\nresolution\r\ncenterx  3\r\nmonitor PAL\r\nvsync\r\nvolume 3\r\n",
         {u"chkDepth"_s, u"chkRes"_s, u"chkOffX"_s, u"chkMon"_s, u"chkVSync"_s, u"chkVol"_s},
         {{u"cmbDepth"_s, QString()},
          {u"cmbRes"_s, QString()},
          {u"cmbOffX"_s, QString()},
          {u"cmbMon"_s, QString()},
          {u"cmbVol"_s, u"3"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        writeProfile(c.bytes);
        load();
        QStringList checkedNow;
        // The whole table is walked, so a box checked by mistake fails the case just as a missing
        // one does.
        for (const OptionRow &row : optionTable()) {
            QCheckBox *b = box(*w, row.checkBox);
            if (b->isChecked())
                checkedNow.append(row.checkBox);
            // The enabling rule ran for every box the load changed.
            if (!row.valueField.isEmpty()) {
                EXPECT_EQ(w->findChild<QWidget *>(row.valueField)->isEnabled(), b->isChecked())
                    << row.valueField.toStdString();
            }
        }
        QStringList expected = c.checked;
        // The cases name their boxes in any order and the walk gives table order, so both are
        // sorted before comparing.
        std::sort(expected.begin(), expected.end());
        std::sort(checkedNow.begin(), checkedNow.end());
        EXPECT_EQ(checkedNow, expected);
        for (const auto &[field, value] : c.values) {
            if (QComboBox *l = list(*w, field))
                EXPECT_EQ(l->currentText(), value) << field.toStdString();
            else
                EXPECT_EQ(text(*w, field)->text(), value) << field.toStdString();
        }
        // Skipped lines and refused values are passed over silently.
        EXPECT_TRUE(h.messageBox.shown.empty());
    }
}

TEST_F(Profile, RefusedValueKeepsTheEarlierChoice)
{
    choose(*w, u"chkRes"_s, u"cmbRes"_s, u"800x600"_s);
    // Unchecking disables the list but does not clear it, so there is an earlier choice for the
    // refused value to leave alone.
    box(*w, u"chkRes"_s)->setChecked(false);
    writeProfile("resolution 1x1\r\nmouse\r\n");
    load();
    EXPECT_TRUE(checked(u"chkRes"_s));
    EXPECT_TRUE(list(*w, u"cmbRes"_s)->isEnabled());
    EXPECT_EQ(list(*w, u"cmbRes"_s)->currentText(), u"800x600"_s);
    EXPECT_TRUE(checked(u"chkMouse"_s));
}

// File > Load applies the file on top of the window: nothing is unchecked or emptied.
TEST_F(Profile, FileLoadOnTopOfTheCurrentState)
{
    box(*w, u"chkVSync"_s)->setChecked(true);
    choose(*w, u"chkMon"_s, u"cmbMon"_s, u"arcade"_s);
    writeProfile("resolution 640x480\r\nnoscanlines\r\n");
    // Through the menu action rather than LoadProfile(), so the menu's connection is tested as
    // well.
    control<QAction>(w, "menuRevert")->trigger();
    EXPECT_FALSE(w->fileSlot().isOpen());
    // Two of these come from the window and two from the file.
    for (const QString &name : {u"chkVSync"_s, u"chkRes"_s, u"chkNoScan"_s, u"chkMon"_s})
        EXPECT_TRUE(checked(name)) << name.toStdString();
    EXPECT_EQ(list(*w, u"cmbRes"_s)->currentText(), u"640x480"_s);
    EXPECT_EQ(list(*w, u"cmbMon"_s)->currentText(), u"arcade"_s);
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(Profile, StartUpAppliesTheProfileAfterFillingTheLists)
{
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    writeProfile("volume -12\r\nflicker 100\r\ncenterx 0\r\nhotrod\r\n");
    // The full start-up, without the fixture's filling of the lists. Had the profile been applied
    // before they were filled, -12, 100 and 0 would have been refused and the lists left without a
    // choice.
    FormMain &started = h.start();
    EXPECT_EQ(list(started, u"cmbVol"_s)->currentText(), u"-12"_s);
    EXPECT_EQ(list(started, u"cmbFlicker"_s)->currentText(), u"100"_s);
    EXPECT_EQ(list(started, u"cmbOffX"_s)->currentText(), u"0"_s);
    EXPECT_TRUE(box(started, u"chkHR"_s)->isChecked());
    EXPECT_TRUE(list(started, u"cmbVol"_s)->isEnabled());
    EXPECT_FALSE(started.fileSlot().isOpen());
}

// A profile that cannot be read changes nothing and shows nothing.
TEST_F(Profile, UnreadableProfileChangesNothing)
{
    box(*w, u"chkDebug"_s)->setChecked(true);
    const std::string before = snapshot(*w);

    // The missing file has to be tried first, because the folder made below then takes its name.
    load(); // missing
    EXPECT_EQ(snapshot(*w), before);

    h.program.mkdir(u"Kivrel.cfg"_s); // a folder in its place
    load();
    EXPECT_EQ(snapshot(*w), before);
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(Profile, SlotInUseAtLoadIsFreedAndNothingChanges)
{
    writeProfile("vsync\r\n");
    h.program.write(u"other.txt"_s, "x\r\n");
    // The slot is left open on another file. The profile's vsync is not checked in the window, so
    // applying it after all would change the snapshot.
    w->fileSlot().openRead(h.program.dos(u"other.txt"_s));
    const std::string before = snapshot(*w);
    load();
    EXPECT_EQ(snapshot(*w), before);
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(Profile, GarbageAndVeryLongLines)
{
    QByteArray bytes;
    // The length is given because the bytes hold a zero, at which a plain C string would end; the
    // same goes for the 14 bytes of the "noscan" line below.
    bytes += QByteArray("\x00\xFF\xFE\x01\r\n", 6);
    bytes += "vsync\r\n";
    bytes += "monitor " + QByteArray(1 << 20, 'p') + "\r\n"; // refused, the box is checked
    bytes += QByteArray(1 << 20, 'z') + "\r\n";
    bytes += QByteArray("noscan\x00lines\r\n", 14);
    bytes += "skiplines " + QByteArray(100000, ' ') + "\r\n";
    bytes += QByteArray("\xC3\x28 \x80\x80\r\r\r\n", 9);
    // The last line, without a line end: finding it checked shows that the load got through
    // everything before it.
    bytes += "flipy";
    writeProfile(bytes);
    load();
    QStringList on;
    for (const OptionRow &row : optionTable()) {
        if (checked(row.checkBox))
            on.append(row.keyword);
    }
    // In table order, not file order: skiplines comes first although vsync stands earlier in the
    // file. The line with a zero byte inside its keyword does not count as noscanlines.
    EXPECT_EQ(on, (QStringList{u"skiplines"_s, u"vsync"_s, u"monitor"_s, u"flipy"_s}));
    EXPECT_EQ(list(*w, u"cmbMon"_s)->currentIndex(), -1);
    // Only the start is compared, since a QLineEdit holds 32767 characters by default, fewer than
    // the 100000 spaces in the file.
    EXPECT_TRUE(text(*w, u"txtSkipLines"_s)->text().startsWith(u"   "_s));
    EXPECT_TRUE(h.messageBox.shown.empty());
}

// A profile that cannot be written: a clear message, the old file whole, the slot free.
TEST_F(Profile, ReadOnlyFolder)
{
    writeProfile("mouse\r\n");
    // The window differs from the file on disk, so a save that got through even in part would show
    // in the last check.
    box(*w, u"chkVSync"_s)->setChecked(true);
    {
        ReadOnlyFolder readOnly(h.program.host());
        if (!readOnly.active())
            GTEST_SKIP() << "cannot make a folder read-only here";
        // SaveProfile() itself only throws; the message box appears when the same call goes
        // through runCommand(), which catches the failure.
        EXPECT_THROW(w->SaveProfile(), Failure);
        EXPECT_FALSE(w->fileSlot().isOpen());

        w->runCommand([this] { w->SaveProfile(); });
        ASSERT_EQ(h.messageBox.shown.size(), 1u);
        EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"could not write the file"_s))
            << h.messageBox.shown[0].text.toStdString();
        EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Kivrel.cfg"_s));
        EXPECT_EQ(h.messageBox.shown[0].title, u"Kivrel MSG!"_s);
        EXPECT_FALSE(w->fileSlot().isOpen());
    }
    EXPECT_EQ(profileBytes(), "mouse\r\n");
}

TEST_F(Profile, SaveWithTheSlotInUseLeavesTheFile)
{
    writeProfile("mouse\r\n");
    h.program.write(u"other.txt"_s, "x\r\n");
    w->fileSlot().openRead(h.program.dos(u"other.txt"_s));
    // Unlike a load in the same situation, which gives up quietly, a save reports the busy slot,
    // so the user's options are not lost unnoticed.
    EXPECT_THROW(w->SaveProfile(), Failure);
    EXPECT_EQ(profileBytes(), "mouse\r\n");
}
