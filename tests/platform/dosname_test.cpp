#include "platform/dosname.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(CommandNames, AProgramNamedLikeACommandOfTheInterpreterIsRefused)
{
    struct Case {
        QString name;
        QString command; // the command DOS would run instead; null when the name is started
    };
    const Case cases[] = {
        {u"DEL.EXE"_s, u"DEL"_s},   {u"md.exe"_s, u"MD"_s},
        {u"Type.com"_s, u"TYPE"_s}, {u"ERASE.BAT"_s, u"ERASE"_s},
        {u"rd.exe"_s, u"RD"_s},     {u"COPY.EXE"_s, u"COPY"_s},
        {u"cd.exe"_s, u"CD"_s},     {u"Date.exe"_s, u"DATE"_s}, // COMMAND.COM's own, though DOSBox 0.74 has no DATE
        {u"DEL X.EXE"_s, u"DEL"_s},                             // the word ends at the space: "DEL X.EXE -LISTFULL"
        {u"ren.a.exe"_s, u"REN"_s},                             // looked up at the first dot already
        {u"@RD.EXE"_s, u"RD"_s},                                // an "@" in front of a batch line only hides it
        {u"SET=X.EXE"_s, u"SET"_s}, {u"MAME.EXE"_s, {}},
        {u"DELUXE.EXE"_s, {}},      {u"CDX.EXE"_s, {}},
        {u"DELTREE.EXE"_s, {}}, // a program on the disk for DOS too, not the interpreter's
        {u"SETUP.EXE"_s, {}},       {u"MD5.EXE"_s, {}},
        {u"X.DEL.EXE"_s, {}},       {QString(), {}},
    };
    for (const Case &c : cases) {
        const DosNameRefusal got = commandNameRefusal(c.name);
        EXPECT_EQ(got.isNull(), c.command.isNull()) << c.name.toStdString() << ": " << got.reason.toStdString();
        if (c.command.isNull())
            continue;
        EXPECT_EQ(got.name, c.name);
        EXPECT_TRUE(got.reason.contains(u"own command "_s + c.command)) << got.reason.toStdString();
        // The full check of a program's name refuses it the same way.
        EXPECT_EQ(programNameRefusal(c.name).reason, got.reason) << c.name.toStdString();
    }
}

TEST(CommandNames, EveryCommandOfTheInterpreterIsRefusedInAnyCase)
{
    // DOSBox 0.74's shell takes these without looking at the disk.
    for (const char *command :
         {"DIR",   "CHDIR", "ATTRIB", "CALL",   "CD",  "CHOICE",   "CLS",   "COPY",  "DEL",  "DELETE", "ERASE",
          "ECHO",  "EXIT",  "GOTO",   "HELP",   "IF",  "LOADHIGH", "LH",    "MKDIR", "MD",   "PATH",   "PAUSE",
          "RMDIR", "RD",    "REM",    "RENAME", "REN", "SET",      "SHIFT", "SUBST", "TYPE", "VER"}) {
        const QString upper = QString::fromLatin1(command) + u".EXE"_s;
        const QString lower = QString::fromLatin1(command).toLower() + u".com"_s;
        for (const QString &name : {upper, lower}) {
            EXPECT_FALSE(commandNameRefusal(name).isNull()) << name.toStdString();
        }
    }
}

TEST(DosLevelName, AShortFormDosEntersStaysAndAnyOtherLevelGetsAName)
{
    const std::pair<QString, QString> cases[] = {
        // The short form as the batch files have always written it.
        {u"EMU"_s, u"EMU"_s},
        {u"Program Files"_s, u"Progra~1"_s},
        {u"mame.0.37b"_s, u"mame.0~1"_s},
        {u"Emulators%old"_s, u"Emulat~1"_s}, // the "%" is cut off with the rest
        {u"Games & Fun"_s, u"Games&~1"_s},
        {u"a."_s, u"a."_s},
        {u"mame 0.37.1"_s, u"mame0.~1"_s}, // one dot once cut to eight
        // Accents go where ASCII has the base letter.
        {u"Jeux \u00e9t\u00e9"_s, u"JEUXETE"_s},
        {u"T\u00e9l\u00e9chargements"_s, u"TELECH~1"_s},
        {u"M\u00fasica"_s, u"MUSICA"_s},
        {u"V\u00eddeos"_s, u"VIDEOS"_s},
        {u"\u01d6ber"_s, u"UBER"_s}, // two marks on the u
        // Letters without an ASCII base, one "_" each, a pair of surrogates included.
        {u"\u30B2\u30FC\u30E0"_s, u"___"_s},
        {u"\u0418\u0433\u0440\u044b"_s, u"____"_s},
        {u"\u00c6ble"_s, u"_BLE"_s},
        {u"Stra\u00dfe"_s, u"STRA_E"_s},
        {u"\U0001F600x"_s, u"_X"_s},
        // Characters the command interpreter reads as its own.
        {u"[x]"_s, u"_X_"_s},
        {u"x,y"_s, u"X_Y"_s},
        {u"a>b"_s, u"A_B"_s},
        {u"100%"_s, u"100_"_s},
        {u"say \"hi\""_s, u"SAY_HI_"_s},
        {u"a:b"_s, u"A_B"_s},
        {u"Arc;ade Games"_s, u"ARC_AD~1"_s},
        // Dots: leading ones go, of the others the last stays.
        {u"ver 1.2.3"_s, u"VER12.3"_s},
        {u"a.b.c"_s, u"AB.C"_s},
        {u".mame"_s, u"MAME"_s},
        {u"..."_s, u"_"_s},
        {u"   "_s, u"_"_s},
        // Steps to another folder stay steps, for the callers to refuse.
        {u"."_s, u"."_s},
        {u".."_s, u".."_s},
        {u". ."_s, u".."_s},
    };
    for (const auto &[level, expected] : cases)
        EXPECT_EQ(dosLevelName(level), expected) << level.toStdString();
}
