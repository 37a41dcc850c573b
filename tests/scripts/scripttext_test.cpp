#include "scripts/scripttext.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(ShortName, FollowsTheRuleWithoutLookingAtTheDisk)
{
    const std::pair<QString, QString> cases[] = {
        {u"EMU"_s, u"EMU"_s},
        {u"Emulator"_s, u"Emulator"_s}, // exactly 8 stays
        {u"Emulators"_s, u"Emulat~1"_s},
        {u"My Games"_s, u"MyGames"_s}, // measured after the spaces are gone
        {u"Arcade Emulators"_s, u"Arcade~1"_s},
        {u"Arcade Games Old"_s, u"Arcade~1"_s}, // same first six: same short name
        {u"mame.0.37b"_s, u"mame.0~1"_s},
        {u"Program Files"_s, u"Progra~1"_s},
        {u"PROGRAM FILES"_s, u"PROGRA~1"_s},
        {u" a b c d e f g h "_s, u"abcdefgh"_s},
        {QString(), QString()},
    };
    for (const auto &[level, expected] : cases)
        EXPECT_EQ(shortName(level), expected) << level.toStdString();
}

TEST(ListScript, WritesTheCatalogueScriptLineByLine)
{
    struct Case {
        QString dir, exec;
        QStringList lines;
    };
    const Case cases[] = {
        {u"C:\\Program Files\\Games\\MAME\\"_s,
         u"MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s, u"CD Progra~1"_s, u"CD Games"_s, u"CD MAME"_s,
          u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s, u"EXIT"_s}},
        {u"C:\\EMU\\MAME\\"_s,
         u"MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s, u"CD EMU"_s, u"CD MAME"_s,
          u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s, u"EXIT"_s}},
        {u"D:\\"_s,
         u"MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"D:\\"_s, u"CD \\"_s, u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s,
          u"EXIT"_s}},
        // A folder without its final backslash (a hand-edited location file) is read as if it had one.
        {u"C:\\EMU\\MAME"_s,
         u"MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s, u"CD EMU"_s, u"CD MAME"_s,
          u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s, u"EXIT"_s}},
        // The emulator's name is written as it stands, space and all.
        {u"C:\\My Games\\mame.0.37b\\"_s,
         u"MY MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s, u"CD MyGames"_s, u"CD mame.0~1"_s,
          u"MY MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s, u"EXIT"_s}},
        // No folder at all: an empty drive line and no folder levels.
        {QString(),
         u"MAME.EXE"_s,
         {u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, QString(), u"CD \\"_s, u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s, u"CLS"_s,
          u"EXIT"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listScriptLines(c.dir, c.exec), c.lines) << c.dir.toStdString();
}
