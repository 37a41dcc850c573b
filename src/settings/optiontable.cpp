/*
 * Keeps one fixed table of the emulator's command-line options and turns profile lines into table
 * rows and back. The builders fill a row in layers: the bare or valued shape first, then a number
 * range or special rule, then the MAME.CFG key and values. The table is built once on first use,
 * and the lookups and the read order hand out pointers into it, so a row's address stays good for
 * the rest of the run. Reading a line goes through the keyword tests in read order and then cuts
 * out the value; writing joins keyword and field text.
 */
#include "settings/optiontable.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The rows' builders: a bare option (a check box alone), an option with a value field, and a
// numeric choice list's range.
OptionRow bare(const char16_t *keyword, const char16_t *box, int readPosition, const char *caption, OptionPage page,
               Place boxPlace)
{
    // The members are filled by position, so a change to their order in OptionRow must be repeated
    // here and in valued(). The range 0 to -1 is empty and stands until numeric() replaces it; the
    // last three members are the MAME.CFG texts, empty until inCfg() sets them.
    return {QString::fromUtf16(keyword),
            QString::fromUtf16(box),
            {},
            ValueKind::None,
            readPosition,
            QString::fromUtf8(caption),
            page,
            boxPlace,
            {},
            {},
            0,
            -1,
            OptionRule::None,
            {},
            {},
            {}};
}

// Rows with a fixed choice list pass it as items; those wrapped in numeric() leave items empty and
// carry a range instead. The rule is Enabling unless the row names another, as "joy" does.
OptionRow valued(const char16_t *keyword, const char16_t *box, const char16_t *field, ValueKind kind, int readPosition,
                 const char *caption, OptionPage page, Place boxPlace, Place fieldPlace, QStringList items = {},
                 OptionRule rule = OptionRule::Enabling)
{
    return {QString::fromUtf16(keyword),
            QString::fromUtf16(box),
            QString::fromUtf16(field),
            kind,
            readPosition,
            QString::fromUtf8(caption),
            page,
            boxPlace,
            fieldPlace,
            std::move(items),
            0,
            -1,
            rule,
            {},
            {},
            {}};
}

// Both ends belong to the range: centerx with -8 and 8 offers 17 numbers, zero among them.
OptionRow numeric(OptionRow row, int first, int last)
{
    row.firstNumber = first;
    row.lastNumber = last;
    return row;
}

// Gives a bare row a rule in place of None; valued rows take theirs as the last argument of
// valued().
OptionRow withRule(OptionRow row, OptionRule rule)
{
    row.rule = rule;
    return row;
}

// Where MAME.CFG holds an option: a valued option's key and the emulator's default, or a check box
// alone's key with its on and off values.
OptionRow inCfg(OptionRow row, const char16_t *key, const char16_t *off)
{
    row.cfgKey = QString::fromUtf16(key);
    row.cfgOff = QString::fromUtf16(off);
    return row;
}

// Here the third argument is the on value and the fourth the off value, while in the
// three-argument form the third is the off value. For "noscanlines" the key is "scanlines" with on
// "no" and off "yes": checking the box turns the key off, so the two must not be swapped to look
// like the other rows.
OptionRow inCfg(OptionRow row, const char16_t *key, const char16_t *on, const char16_t *off)
{
    row = inCfg(std::move(row), key, off);
    row.cfgOn = QString::fromUtf16(on);
    return row;
}

} // namespace

// Read positions run from 1 to 35 without a repeat, valued options first (1 to 15) and bare ones
// after; the order of rows here is a different one. A MAME.CFG key may differ from the keyword:
// "joy" is held as "joystick" and "sr" as "samplerate". "ntsc" has no inCfg() and so an empty key.
// A default need not be among the choices: "auto" is not in the resolution list. Captions are
// source text that QT_TRANSLATE_NOOP only marks for translation, so changing one, even its
// trailing space, loses its existing translations.
const std::array<OptionRow, kOptionCount> &optionTable()
{
    using enum ValueKind;
    using enum OptionPage;
    // clang-format off
    static const std::array<OptionRow, kOptionCount> rows{{
        inCfg(valued(u"resolution", u"chkRes", u"cmbRes", List, 1, QT_TRANSLATE_NOOP("OptionTable", "Specify Resolution"), Video,
               {120, 360, 1695, 255}, {2760, 360, 2535, 315},
               {u"320x240"_s, u"640x480"_s, u"800x600"_s, u"1024x768"_s, u"1152x864"_s, u"1280x1024"_s}), u"resolution", u"auto"),
        inCfg(bare(u"noscanlines", u"chkNoScan", 16, QT_TRANSLATE_NOOP("OptionTable", "No Scan Lines"), Video, {120, 2280, 1935, 255}), u"scanlines", u"no", u"yes"),
        inCfg(valued(u"skiplines", u"chkSkipLines", u"txtSkipLines", Text, 2, QT_TRANSLATE_NOOP("OptionTable", "Use Line Skip "), Video,
               {120, 1800, 1335, 195}, {2760, 1800, 2535, 285}), u"skiplines", u"0"),
        inCfg(valued(u"skipcolumns", u"chkSkipCol", u"txtSkipCol", Text, 3, QT_TRANSLATE_NOOP("OptionTable", "Use Column Skip"), Video,
               {120, 1320, 1695, 255}, {2760, 1320, 2535, 285}), u"skipcolumns", u"0"),
        inCfg(valued(u"depth", u"chkDepth", u"cmbDepth", List, 4, QT_TRANSLATE_NOOP("OptionTable", "Force Depth"), Video,
               {120, 840, 1695, 255}, {2760, 840, 2535, 315}, {u"8"_s, u"16"_s}), u"depth", u"auto"),
        inCfg(bare(u"tweak", u"chkTweak", 17, QT_TRANSLATE_NOOP("OptionTable", "Use Tweaked Resolutions"), Video, {120, 2640, 2295, 255}), u"tweak", u"yes", u"no"),
        inCfg(bare(u"vsync", u"chkVSync", 18, QT_TRANSLATE_NOOP("OptionTable", "Use VSync"), Video, {120, 3120, 2295, 255}), u"vsync", u"yes", u"no"),
        inCfg(bare(u"triplebuffer", u"chk3Buffer", 19, QT_TRANSLATE_NOOP("OptionTable", "Use Triple Buffer"), Video, {120, 2880, 1575, 255}), u"triplebuffer", u"yes", u"no"),
        inCfg(numeric(valued(u"gamma", u"chkGamma", u"cmbGamma", List, 15, QT_TRANSLATE_NOOP("OptionTable", "Gamma Correction"), Advanced,
                       {120, 360, 1935, 255}, {2760, 360, 2415, 315}), 1, 12), u"gamma", u"1.0"),
        inCfg(valued(u"vgafreq", u"chkVGAFreq", u"cmbVGAFreq", List, 5, QT_TRANSLATE_NOOP("OptionTable", "Force VGA Frequency"), Advanced,
               {120, 840, 2055, 255}, {2760, 840, 2415, 315}, {u"1"_s, u"2"_s, u"3"_s}), u"vgafreq", u"-1"),
        inCfg(bare(u"alwayssynced", u"chkAlwaysSync", 20, QT_TRANSLATE_NOOP("OptionTable", "Unconditional VSync"), Advanced, {120, 2640, 1815, 255}), u"alwayssynced", u"yes", u"no"),
        inCfg(valued(u"monitor", u"chkMon", u"cmbMon", List, 14, QT_TRANSLATE_NOOP("OptionTable", "Force Monitor Type"), Advanced,
               {120, 1320, 1815, 255}, {2760, 1320, 2415, 315},
               {u"standard"_s, u"ntsc"_s, u"pal"_s, u"arcade"_s}), u"monitor", u"standard"),
        inCfg(numeric(valued(u"centerx", u"chkOffX", u"cmbOffX", List, 6, QT_TRANSLATE_NOOP("OptionTable", "Offset X"), Advanced,
                       {120, 1800, 975, 255}, {1200, 1800, 1215, 315}), -8, 8), u"centerx", u"0"),
        inCfg(numeric(valued(u"centery", u"chkOffY", u"cmbOffY", List, 7, QT_TRANSLATE_NOOP("OptionTable", "Offset Y"), Advanced,
                       {2760, 1800, 975, 255}, {3840, 1800, 1215, 315}), -16, 16), u"centery", u"0"),
        bare(u"ntsc", u"chkNTSC", 21, QT_TRANSLATE_NOOP("OptionTable", "Force NTSC Mode/Frequencies"), Advanced, {120, 2280, 2655, 255}),
        inCfg(bare(u"ror", u"chkROR", 22, QT_TRANSLATE_NOOP("OptionTable", "Rotate Image Right"), Advanced, {120, 3000, 1695, 255}), u"ror", u"yes", u"no"),
        inCfg(bare(u"rol", u"chkROL", 23, QT_TRANSLATE_NOOP("OptionTable", "Rotate Image Left"), Advanced, {2760, 3000, 1695, 255}), u"rol", u"yes", u"no"),
        inCfg(bare(u"flipx", u"chkFlipX", 24, QT_TRANSLATE_NOOP("OptionTable", "Flip Image X"), Advanced, {120, 3240, 1215, 255}), u"flipx", u"yes", u"no"),
        inCfg(bare(u"flipy", u"chkFlipY", 25, QT_TRANSLATE_NOOP("OptionTable", "Flip Image Y"), Advanced, {2760, 3240, 1215, 255}), u"flipy", u"yes", u"no"),
        inCfg(bare(u"norotate", u"chkNOR", 26, QT_TRANSLATE_NOOP("OptionTable", "No Rotate"), Advanced, {120, 3480, 1455, 255}), u"norotate", u"yes", u"no"),
        inCfg(bare(u"noantialias", u"chkAntiAlias", 27, QT_TRANSLATE_NOOP("OptionTable", "Disable Antialiasing"), Vectors, {120, 1680, 2415, 255}), u"antialias", u"no", u"yes"),
        inCfg(bare(u"notranslucency", u"chkTrans", 28, QT_TRANSLATE_NOOP("OptionTable", "Disable Translucency"), Vectors, {120, 1320, 2295, 255}), u"translucency", u"no", u"yes"),
        inCfg(numeric(valued(u"beam", u"chkBeam", u"cmbBeam", List, 8, QT_TRANSLATE_NOOP("OptionTable", "Beam Width"), Vectors,
                       {120, 840, 1455, 255}, {2880, 840, 2415, 315}), 1, 16), u"beam", u"1.0"),
        inCfg(numeric(valued(u"flicker", u"chkFlicker", u"cmbFlicker", List, 9, QT_TRANSLATE_NOOP("OptionTable", "Vector Flicker"), Vectors,
                       {120, 360, 2295, 255}, {2880, 360, 2415, 315}), 0, 100), u"flicker", u"0"),
        inCfg(valued(u"soundcard", u"chkSoundCard", u"cmbSoundCard", SoundCard, 10, QT_TRANSLATE_NOOP("OptionTable", "PreSelect Sound Card"), Audio,
               {120, 360, 2055, 255}, {2760, 360, 2535, 315}, soundCardItems()), u"soundcard", u"-1"),
        inCfg(valued(u"sr", u"chkSR", u"cmbSR", List, 11, QT_TRANSLATE_NOOP("OptionTable", "Specify Sample Rate"), Audio,
               {120, 840, 1935, 255}, {2760, 840, 2535, 315},
               {u"8000"_s, u"11025"_s, u"12000"_s, u"16000"_s, u"22050"_s, u"24000"_s, u"32000"_s, u"44100"_s,
                u"48000"_s}), u"samplerate", u"44100"),
        inCfg(bare(u"nostereo", u"chkNoStereo", 29, QT_TRANSLATE_NOOP("OptionTable", "Monoraul Sound"), Audio, {120, 2280, 1575, 255}), u"stereo", u"no", u"yes"),
        inCfg(bare(u"ym3812opl", u"chkym3812", 30, QT_TRANSLATE_NOOP("OptionTable", "True YM3812OPL Emulation"), Audio, {120, 1920, 2535, 255}), u"ym3812opl", u"yes", u"no"),
        inCfg(numeric(valued(u"volume", u"chkVol", u"cmbVol", List, 12, QT_TRANSLATE_NOOP("OptionTable", "Specify Volume (dB)"), Audio,
                       {120, 1320, 2415, 255}, {2760, 1320, 2535, 315}), -12, 12), u"volume", u"0"),
        inCfg(valued(u"joy", u"chkJoy", u"cmbJoy", List, 13, QT_TRANSLATE_NOOP("OptionTable", "Use Joystick"), Controls,
               {120, 360, 2175, 255}, {2880, 360, 2415, 315},
               {u"auto"_s, u"standard"_s, u"dual"_s, u"4button"_s, u"6button"_s, u"8button"_s, u"fspro"_s,
                u"wingex"_s, u"wingwarrior"_s, u"sidewinder"_s, u"gamepadpro"_s, u"grip"_s, u"grip4"_s,
                u"sneslpt1"_s, u"sneslpt2"_s, u"sneslpt3"_s, u"psxlpt1"_s, u"psxlpt2"_s, u"psxlpt3"_s,
                u"n64lpt1"_s, u"n64lpt2"_s, u"n64lpt3"_s},
               OptionRule::Joy), u"joystick", u"none"),
        inCfg(withRule(bare(u"hotrod", u"chkHR", 31, QT_TRANSLATE_NOOP("OptionTable", "Use HotRod Joystick"), Controls, {120, 840, 1935, 195}),
                 OptionRule::HotRod), u"hotrod", u"yes", u"no"),
        inCfg(withRule(bare(u"hotrodse", u"chkHRSE", 32, QT_TRANSLATE_NOOP("OptionTable", "Use HotRod SE Joystick"), Controls, {120, 1200, 2175, 255}),
                 OptionRule::HotRodSE), u"hotrodse", u"yes", u"no"),
        inCfg(bare(u"cheat", u"chkCheats", 33, QT_TRANSLATE_NOOP("OptionTable", "Activate Cheats"), Misc, {120, 360, 1455, 255}), u"cheat", u"yes", u"no"),
        inCfg(bare(u"debug", u"chkDebug", 34, QT_TRANSLATE_NOOP("OptionTable", "Debug Mode"), Misc, {120, 720, 2055, 375}), u"debug", u"yes", u"no"),
        inCfg(bare(u"mouse", u"chkMouse", 35, QT_TRANSLATE_NOOP("OptionTable", "Enable Mouse Support"), Misc, {120, 1200, 2055, 255}), u"mouse", u"yes", u"no"),
    }};
    // clang-format on
    return rows;
}

// The name must match exactly, letter case included; an unknown name gives a null pointer, which
// the caller has to test for.
const OptionRow *optionOfCheckBox(const QString &checkBox)
{
    for (const OptionRow &row : optionTable()) {
        if (row.checkBox == checkBox)
            return &row;
    }
    return nullptr;
}

// Returns the first row in table order, so it is meant for a rule that one row holds, such as Joy,
// HotRod or HotRodSE. None and Enabling are shared by many rows, and asking for Enabling would
// just give "resolution".
const OptionRow *optionWithRule(OptionRule rule)
{
    for (const OptionRow &row : optionTable()) {
        if (row.rule == rule)
            return &row;
    }
    return nullptr;
}

// Sorts pointers, not copies, so a row found through this order is the same object the other
// lookups return. The sort runs once, at the first call.
const std::array<const OptionRow *, kOptionCount> &readOrder()
{
    static const std::array<const OptionRow *, kOptionCount> order = [] {
        std::array<const OptionRow *, kOptionCount> sorted{};
        std::size_t i = 0;
        for (const OptionRow &row : optionTable())
            sorted[i++] = &row;
        // std::sort does not keep equal elements in order, so the result is fixed only because no
        // two rows share a read position.
        std::sort(sorted.begin(), sorted.end(),
                  [](const OptionRow *a, const OptionRow *b) { return a->readPosition < b->readPosition; });
        return sorted;
    }();
    return order;
}

// No space is required after the keyword, so the line "hotrodse" passes for "hotrod" as well as
// for "hotrodse".
bool passesPrefixTest(const QString &line, const QString &keyword)
{
    return line.startsWith(keyword, Qt::CaseSensitive);
}

// One extra character is enough to fail: "cheat " with a trailing space does not match "cheat".
bool passesWholeLineTest(const QString &line, const QString &keyword)
{
    return line == keyword;
}

bool passesReadTest(const QString &line, const OptionRow &row)
{
    return row.readTest() == ReadTest::Prefix ? passesPrefixTest(line, row.keyword)
                                              : passesWholeLineTest(line, row.keyword);
}

// Cuts at the first space only: "depth 16" gives "16", and "depth  16" with two spaces gives "
// 16". A line without a space comes back whole, so "depth" gives "depth" and not an empty value.
QString lineValue(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    return space < 0 ? line : line.mid(space + 1);
}

const QStringList &soundCardItems()
{
    static const QStringList items{
        u"0-Silence"_s,    u"1-Sound Blaster"_s,        u"2-Pro Audio Spectrum"_s, u"3-Ultrasound Max"_s,
        u"4-Ultrasound"_s, u"5-Windows Sound System"_s, u"6-Ensoniq Soundscape"_s,
    };
    return items;
}

std::optional<QString> soundCardItemFor(const QString &value)
{
    for (const QString &item : soundCardItems()) {
        // The length test matters, since every item starts with an empty string and "1-" would
        // also fit an item. So "1" finds "1-Sound Blaster", while "", "10" and "7" find nothing.
        if (value.size() == 1 && item.startsWith(value))
            return item;
    }
    return std::nullopt;
}

bool offersValue(const OptionRow &row, const QString &value)
{
    switch (row.kind) {
    case ValueKind::None:
    case ValueKind::Text: return true;
    case ValueKind::SoundCard: return soundCardItemFor(value).has_value();
    case ValueKind::List: break;
    }
    if (row.isNumericList()) {
        bool number = false;
        const int n = value.toInt(&number);
        // toInt() accepts spellings the list does not show, so the number is written back and
        // compared: "+5" and "05" both read as 5 but are refused because "5" is not the same text.
        // "1.0" is not an integer and fails earlier.
        return number && n >= row.firstNumber && n <= row.lastNumber && QString::number(n) == value;
    }
    return row.items.contains(value);
}

QString profileLine(const OptionRow &row, const QString &fieldText)
{
    switch (row.kind) {
    case ValueKind::None: return row.keyword;
    // Only the leading digit is written: "3-Ultrasound Max" becomes "soundcard 3", and
    // soundCardItemFor() turns that "3" back into the full item.
    case ValueKind::SoundCard: return row.keyword + u' ' + fieldText.left(1);
    case ValueKind::List:
    case ValueKind::Text: break;
    }
    return row.keyword + u' ' + fieldText;
}

// Collects each row whose test the line passes instead of stopping at the first, in read order,
// because one line can pass for several keywords. No match gives an empty vector. The value is not
// checked here; offersValue() does that.
std::vector<LineMatch> matchProfileLine(const QString &line)
{
    std::vector<LineMatch> matches;
    for (const OptionRow *row : readOrder()) {
        if (!passesReadTest(line, *row))
            continue;
        matches.push_back({row, row->kind == ValueKind::None ? QString() : lineValue(line)});
    }
    return matches;
}

// Both ends are included, so -8 to 8 gives 17 items; a first number above the last gives an empty
// list.
QStringList numberItems(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items.append(QString::number(n));
    return items;
}

// This is words, not a number, and offersValue() accepts it for a Text row as it does any other
// text.
QString initialFieldText()
{
    return u"Set Offset"_s;
}

} // namespace kivrel
