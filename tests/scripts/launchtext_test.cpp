#include "scripts/launchtext.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;

TEST(LaunchText, OptionLineFromProfileLines)
{
    struct Case {
        QStringList profile;
        QString text;
        QStringList leftOut;
    };
    const Case cases[] = {
        {{}, QString(), {}},
        {{u"resolution 640x480"_s, u"noscanlines"_s, u"vsync"_s}, u"-resolution 640x480 -noscanlines -vsync "_s, {}},
        {{QString()}, u"- "_s, {}},                            // an empty line gives a lone dash
        {{u"  joy auto"_s}, u"-  joy auto "_s, {}},            // leading spaces stay after the dash
        {{u"madeup"_s, u"cheat"_s}, u"-madeup -cheat "_s, {}}, // unknown words go through, in file order
        {{u"resolution "_s}, QString(), {u"resolution "_s}},   // no value the list offers: left out
        {{u"vsync"_s, u"cheat > NUL"_s, u"debug"_s}, u"-vsync -debug "_s, {u"cheat > NUL"_s}},
        {{u"a<b"_s, u"a|b"_s, u"%PATH%"_s, u"ok"_s}, u"-ok "_s, {u"a<b"_s, u"a|b"_s, u"%PATH%"_s}},
        // DOS reads a CR as the end of the line: the rest would run as a command of its own.
        {{u"vsync\rECHO INJECTED"_s, u"cheat"_s}, u"-cheat "_s, {u"vsync\rECHO INJECTED"_s}},
        {{u"flipx\x1a"_s, u"joy\tauto"_s, u"debug\x1b[2J"_s, QString(u"a\0b"_s), u"skip\u0085"_s, u"ok"_s},
         u"-ok "_s,
         {u"flipx\x1a"_s, u"joy\tauto"_s, u"debug\x1b[2J"_s, QString(u"a\0b"_s), u"skip\u0085"_s}},
        // Letters code page 437 holds go through; others could not be written into the script.
        {{u"title Caf\u00e9"_s, u"title 5\u20ac"_s}, u"-title Caf\u00e9 "_s, {u"title 5\u20ac"_s}},
    };
    for (const Case &c : cases) {
        const OptionLine line = optionLine(c.profile);
        EXPECT_EQ(line.text, c.text) << c.profile.join(u'/').toStdString();
        EXPECT_EQ(line.leftOut, c.leftOut) << c.profile.join(u'/').toStdString();
    }
}

TEST(LaunchText, AListsOptionWithAValueItDoesNotOfferIsLeftOutAndNamed)
{
    struct Case {
        QString line;
        bool leftOut;
    };
    const Case cases[] = {
        {u"resolution 640x480 [autoexec]"_s, true},
        {u"resolution 640x480"_s, false},
        {u"resolution"_s, true}, // the keyword alone: its value is itself
        {u"depth 8"_s, false},
        {u"depth 24"_s, true},
        {u"depth "_s, true},
        {u"monitor PAL"_s, true}, // the list's items in their own case only
        {u"monitor pal"_s, false},
        {u"gamma 12"_s, false},
        {u"gamma 13"_s, true},
        {u"gamma 03"_s, true},
        {u"centerx -8"_s, false},
        {u"centerx -9"_s, true},
        {u"soundcard 3"_s, false},
        {u"soundcard 7"_s, true},
        {u"soundcard "_s, true},
        {u"joystick auto"_s, false}, // the "joy" option's line, as the load reads it
        {u"srate 22050"_s, false},
        {u"srate 22051"_s, true},
        {u"skiplines 2"_s, false}, // a text box takes any value...
        {u"skiplines  "_s, true},  // ...but one
        {u"skiplines"_s, false},   // its value is "skiplines", as the load reads it
        {u"vsync"_s, false},
        {u"madeup 640x480 [x]"_s, false}, // no option of the pages: the emulator's own business
    };
    for (const Case &c : cases) {
        const OptionLine line = optionLine({c.line, u"vsync"_s});
        EXPECT_EQ(line.leftOut, c.leftOut ? QStringList{c.line} : QStringList()) << c.line.toStdString();
        EXPECT_EQ(line.text, (c.leftOut ? QString() : u'-' + c.line + u' ') + u"-vsync "_s) << c.line.toStdString();
        // Never an option without its value.
        EXPECT_FALSE(line.text.contains(u"  -"_s)) << c.line.toStdString();
    }
    const QString text = leftOutMessage({u"resolution 640x480 [autoexec]"_s, u"depth "_s, u"a|b"_s});
    for (const QString &part :
         {u"\"resolution 640x480 [autoexec]\" (Specify Resolution)"_s, u"\"depth \" (Force Depth)"_s,
          u"no value the emulator could take"_s, u"\"a|b\""_s, u"profile still holds"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
}

TEST(LaunchText, TheOptionsAGameSetsForItselfAreLeftOutWithoutAWord)
{
    const auto own = [](std::initializer_list<const char *> keywords) {
        OptionMask mask{};
        for (const char *keyword : keywords) {
            for (std::size_t i = 0; i < optionTable().size(); ++i)
                mask[i] = mask[i] || optionTable()[i].keyword == QLatin1StringView(keyword);
        }
        return mask;
    };
    const QStringList profile{u"resolution 640x480"_s, u"vsync"_s,       u"sr 22050"_s,
                              u"joystick auto"_s,      u"cheat > NUL"_s, u"madeup"_s};
    struct Case {
        OptionMask own;
        QString text;
        QStringList leftOut;
    };
    const Case cases[] = {
        {{}, u"-resolution 640x480 -vsync -sr 22050 -joystick auto -madeup "_s, {u"cheat > NUL"_s}},
        {own({"vsync", "sr"}), u"-resolution 640x480 -joystick auto -madeup "_s, {u"cheat > NUL"_s}},
        // A line goes by the option its load test finds ("joystick auto" is the joy option's).
        {own({"joy", "cheat", "resolution"}), u"-vsync -sr 22050 -madeup "_s, {u"cheat > NUL"_s}},
        {own({"noscanlines"}), u"-resolution 640x480 -vsync -sr 22050 -joystick auto -madeup "_s, {u"cheat > NUL"_s}},
    };
    for (const Case &c : cases) {
        const OptionLine line = optionLine(profile, c.own);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.leftOut, c.leftOut);
    }
}

TEST(LaunchText, ScriptBytes)
{
    struct Case {
        QString mameDir;
        QString mameExec;
        QString options;
        QByteArray bytes;
    };
    const Case cases[] = {
        // The worked example: nine lines, the seventh ending with a space after -vsync.
        {u"C:\\MAME\\"_s, u"MAME.EXE"_s, u"-resolution 640x480 -noscanlines -vsync "_s,
         "CLS\r\nECHO OFF\r\nCLS\r\nC:\\\r\nCD \\\r\nCD MAME\r\n"
         "MAME.EXE %1 -resolution 640x480 -noscanlines -vsync \r\nCLS\r\nEXIT\r\n"},
        // Without options the emulator line ends with the space after %1.
        {u"C:\\MAME\\"_s, u"MAME.EXE"_s, QString(),
         "CLS\r\nECHO OFF\r\nCLS\r\nC:\\\r\nCD \\\r\nCD MAME\r\nMAME.EXE %1 \r\nCLS\r\nEXIT\r\n"},
        // Long, spaced and dotted levels follow the short-name rule, as in the catalogue script.
        {u"C:\\Program Files\\My Games\\mame.0.37b\\"_s, u"MAME.EXE"_s, u"-vsync "_s,
         "CLS\r\nECHO OFF\r\nCLS\r\nC:\\\r\nCD \\\r\nCD Progra~1\r\nCD MyGames\r\nCD mame.0~1\r\n"
         "MAME.EXE %1 -vsync \r\nCLS\r\nEXIT\r\n"},
        // The emulator at a drive's root: no directory lines.
        {u"D:\\"_s, u"MAME.EXE"_s, QString(),
         "CLS\r\nECHO OFF\r\nCLS\r\nD:\\\r\nCD \\\r\nMAME.EXE %1 \r\nCLS\r\nEXIT\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(crlf(launchScriptLines(c.mameDir, c.mameExec, c.options)), c.bytes) << c.mameDir.toStdString();
}

TEST(LaunchText, StartCommandsAreValuesShownUnquoted)
{
    EXPECT_EQ(startCommand(u"C:\\MAME\\"_s, u"S"_s), (DosCommand{u"C:\\MAME\\"_s, u"RUNMAME.BAT"_s, u"S"_s}));
    const DosCommand spaced = startCommand(u"C:\\Program Files\\MAME\\"_s, u"pacman"_s);
    EXPECT_EQ(spaced, (DosCommand{u"C:\\Program Files\\MAME\\"_s, u"RUNMAME.BAT"_s, u"pacman"_s}));
    EXPECT_EQ(spaced.text(), u"C:\\Program Files\\MAME\\RUNMAME.BAT pacman"_s);
    const DosCommand list = listCommand(u"C:\\Program Files\\MAME\\"_s);
    EXPECT_EQ(list, (DosCommand{u"C:\\Program Files\\MAME\\"_s, u"MAKELIST.BAT"_s, QString(), {u"QZFLIST.MGL"_s}}));
    EXPECT_EQ(list.text(), u"C:\\Program Files\\MAME\\MAKELIST.BAT"_s);
}

TEST(LaunchText, SetNamesTheInterpreterPassesUnchanged)
{
    for (const QString &name : {u"pacman"_s, u"1942"_s, u"sf2_ce"_s, u"DKONG"_s})
        EXPECT_TRUE(isSafeSetName(name)) << name.toStdString();
    for (const QString &name : {QString(), u"None Selected"_s, u"a>b"_s, u"a|b"_s, u"%1"_s, u"a<b"_s, u"x&y"_s,
                                u"pac.man"_s, u"..\\x"_s, u"caf\u00e9"_s, u"-vsync"_s})
        EXPECT_FALSE(isSafeSetName(name)) << name.toStdString();
}

TEST(LaunchText, RefusesWhatDosWouldCutOrInterpret)
{
    // DOS passes at most 126 characters; the spaces at the end of the emulator line do not count
    // (measured: DOSBox drops them, and a 127th character is cut).
    const QString set = u"pacman"_s;
    const auto options = [](qsizetype tailLength) {
        // " pacman " is 8 characters; "-" and x's make up the rest, and the line ends with a space.
        QString text(tailLength - 9, u'x');
        text.prepend(u'-');
        text.append(u' ');
        return text;
    };
    EXPECT_EQ(emulatorTail(set, options(126)).size(), 126);
    EXPECT_EQ(emulatorTail(set, QString()), u" pacman"_s);
    EXPECT_TRUE(launchRefusal(set, options(126)).isEmpty());
    const QString refusal = launchRefusal(set, options(127));
    EXPECT_TRUE(refusal.contains(u"127"_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"126"_s)) << refusal.toStdString();

    // The script is code page 437: one byte a letter, so a tail of 126 with accented letters
    // passes, and one holding what code page 437 has no byte for, or a control character, does not.
    EXPECT_TRUE(launchRefusal(set, u"-"_s + QString(117, u'\u00e9') + u' ').isEmpty());
    EXPECT_FALSE(launchRefusal(set, u"-"_s + QString(118, u'\u00e9') + u' ').isEmpty());
    EXPECT_TRUE(launchRefusal(set, u"-title 5\u20ac "_s).contains(u"\"\u20ac\""_s));
    EXPECT_TRUE(launchRefusal(set, u"-title \U0001F600 "_s).contains(u"\"\U0001F600\""_s));
    const QString control = launchRefusal(set, u"-vsync\rECHO INJECTED "_s);
    EXPECT_TRUE(control.contains(u"<CR>"_s)) << control.toStdString();
    EXPECT_FALSE(control.contains(u'\r'));

    EXPECT_TRUE(launchRefusal(u"pacman"_s, u"-vsync "_s).isEmpty());
    EXPECT_TRUE(launchRefusal(u"None Selected"_s, QString()).contains(u"\"None Selected\""_s));
    EXPECT_FALSE(launchRefusal(u"a>b"_s, QString()).isEmpty());
}

TEST(LaunchText, LeftOutMessageNamesEveryLine)
{
    const QString text = leftOutMessage({u"cheat > NUL"_s, u"%PATH%"_s});
    EXPECT_TRUE(text.contains(u"\"cheat > NUL\""_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"%PATH%\""_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"profile still holds"_s)) << text.toStdString();
    // Shell characters alone: the message as it has always been.
    EXPECT_EQ(text, u"Kivrel left these options out of the launch script, because DOS would read <, >, | or % in them "
                    "as a command of its own: \"cheat > NUL\", \"%PATH%\". The option profile still holds them."_s);
}

TEST(LaunchText, LeftOutMessageShowsControlCharactersReadably)
{
    const QString text =
        leftOutMessage({u"vsync\rECHO INJECTED"_s, u"a|b"_s, u"flipx\x1a"_s, QString(u"a\0\tb"_s), u"title 5\u20ac"_s});
    for (const QString &part :
         {u"\"vsync<CR>ECHO INJECTED\""_s, u"\"flipx^Z\""_s, u"\"a<NUL><TAB>b\""_s, u"control characters"_s,
          u"\"a|b\""_s, u"<, >, | or %"_s, u"\"title 5\u20ac\""_s, u"code page 437"_s, u"profile still holds"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    for (const char16_t raw : {u'\r', u'\x1a', u'\0', u'\t'})
        EXPECT_FALSE(text.contains(QChar(raw))) << int(raw);
}
