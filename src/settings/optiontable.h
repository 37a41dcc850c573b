#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kivrel {

// The option table: every emulator option that the option pages carry, tied to its keyword in
// the option profile. The pages are built from it and the profile's rules read it; it needs no
// widget, so that the line rules can be tested on their own.

// What an option's value field is and what the profile holds as its value.
enum class ValueKind {
    None,      // a bare option: the keyword alone
    List,      // a drop-down list: the chosen item's text
    Text,      // a text box: its whole text
    SoundCard, // the sound-card list: the first character (the digit) of the chosen item
};

// How the load recognises a line of this option.
enum class ReadTest {
    Prefix,    // the line begins with the keyword (valued options)
    WholeLine, // the line is the keyword, nothing before or after (bare options)
};

// The option page a row's controls stand on, by its place in the page list.
enum class OptionPage { Video = 1, Advanced = 2, Vectors = 3, Audio = 4, Controls = 5, Misc = 6 };

// The rule a check box runs each time its state changes.
enum class OptionRule {
    None,     // no handler
    Enabling, // its value field is enabled exactly while it is checked
    Joy,      // "Use Joystick": the enabling rule, then the joystick rule
    HotRod,   // "Use HotRod Joystick": the joystick rule
    HotRodSE, // "Use HotRod SE Joystick": the joystick rule
};

// A control's place on its page, in twips (15 twips are one pixel).
struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

// Every fact about one option, declared once: its profile keyword and load test, its controls'
// names, caption, page and places, its list's items, its rule and its key in MAME.CFG.
struct OptionRow {
    QString keyword;
    QString checkBox;   // object name of the check box
    QString valueField; // object name of the value field; empty for a bare option
    ValueKind kind;
    int readPosition; // 1..35: the test's place in the load's fixed order
    QString caption;  // the check box's caption, exactly as shown
    OptionPage page;
    Place boxPlace;
    Place fieldPlace;  // the value field's place; unused for a bare option
    QStringList items; // a drop-down list's fixed items
    // A numeric choice list instead: every whole number from first to last, filled at start-up.
    int firstNumber = 0, lastNumber = -1;
    OptionRule rule = OptionRule::None;
    // The emulator's own name for the option in MAME.CFG ("vsync", "samplerate"), where a game's
    // section can set it; empty for an option MAME.CFG cannot hold, which holds for all games.
    QString cfgKey;
    // The value MAME.CFG holds for the option on and off: for a check box alone "yes" and "no"
    // (the other way round for a "no…" option, "scanlines = no"); for a valued option on is empty
    // (the value field's text) and off is the emulator's own default ("auto", "none", "0").
    QString cfgOn;
    QString cfgOff;

    ReadTest readTest() const { return kind == ValueKind::None ? ReadTest::WholeLine : ReadTest::Prefix; }
    bool isNumericList() const { return firstNumber <= lastNumber; }
};

inline constexpr int kOptionCount = 35;

// A choice of rows, indexed like the option table.
using OptionMask = std::array<bool, kOptionCount>;

// The 35 rows in the order the profile is written.
const std::array<OptionRow, kOptionCount> &optionTable();

// The row of a check box, by its object name; nullptr for a name that is no option's.
const OptionRow *optionOfCheckBox(const QString &checkBox);

// The row whose check box runs this rule (one of the joystick rules); nullptr for any other.
const OptionRow *optionWithRule(OptionRule rule);

// The same rows in the order the load tests a line: the prefix tests first, then the whole-line
// tests.
const std::array<const OptionRow *, kOptionCount> &readOrder();

// The line tests, case-sensitive.
bool passesPrefixTest(const QString &line, const QString &keyword);
bool passesWholeLineTest(const QString &line, const QString &keyword);
bool passesReadTest(const QString &line, const OptionRow &row);

// The value of a line: everything after its first space, further spaces included; a line without
// a space is its own value.
QString lineValue(const QString &line);

// The items of the sound-card list, each beginning with the digit the profile stores.
const QStringList &soundCardItems();

// The sound-card item a profile value stands for: "0" to "6" as the whole value; anything else
// stands for none.
std::optional<QString> soundCardItemFor(const QString &value);

// True when a profile value is one the option's list offers, exactly as the list holds it (for
// the sound card, its digit; for a numeric list, a number in its range as numberItems writes it).
// Any value does for a text box, and a bare option has none to refuse.
bool offersValue(const OptionRow &row, const QString &value);

// The profile line of a checked option, given its value field's current text (ignored for a bare
// option). The value is neither checked nor trimmed.
QString profileLine(const OptionRow &row, const QString &fieldText);

// What a profile line sets: the rows whose test it passes, in the order of the tests, each with
// the line's value.
struct LineMatch {
    const OptionRow *row;
    QString value; // empty for a bare option
};
std::vector<LineMatch> matchProfileLine(const QString &line);

// The items of a numeric choice list: every whole number from first to last, ascending, in plain
// decimal digits with a minus sign for a negative number.
QStringList numberItems(int first, int last);

// The text a text box of the option pages holds until it is changed.
QString initialFieldText();

} // namespace kivrel
