#include "platform/dosname.h"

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
