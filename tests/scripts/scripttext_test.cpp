#include "platform/dosbox.h"
#include "platform/dosname.h"
#include "scripts/scripttext.h"
#include "support/qtprint.h"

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

TEST(ListScript, EntersALevelDosCannotTakeAsItIsByTheNameMadeForIt)
{
    struct Case {
        QString dir;
        QStringList directories; // the "CD" lines after "CD \\"
    };
    const Case cases[] = {
        {u"C:\\Jeux \u00e9t\u00e9\\MAME\\"_s, {u"CD JEUXETE"_s, u"CD MAME"_s}},
        {u"C:\\home\\me\\T\u00e9l\u00e9chargements\\MAME\\"_s,
         {u"CD home"_s, u"CD me"_s, u"CD TELECH~1"_s, u"CD MAME"_s}},
        {u"C:\\\u30B2\u30FC\u30E0\\MAME\\"_s, {u"CD ___"_s, u"CD MAME"_s}},
        {u"C:\\mame 0.37.1\\MAME\\"_s, {u"CD mame0.~1"_s, u"CD MAME"_s}}, // as before
        {u"C:\\ver 1.2.3\\MAME\\"_s, {u"CD VER12.3"_s, u"CD MAME"_s}},
        {u"C:\\[x]\\MAME\\"_s, {u"CD _X_"_s, u"CD MAME"_s}},
        {u"C:\\Program Files\\.mame\\   \\"_s, {u"CD Progra~1"_s, u"CD MAME"_s, u"CD _"_s}},
    };
    for (const Case &c : cases) {
        QStringList expected{u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s};
        expected << c.directories << u"MAME.EXE -LISTFULL > QZFLIST.MGL"_s << u"CLS"_s << u"EXIT"_s;
        EXPECT_EQ(listScriptLines(c.dir, u"MAME.EXE"_s), expected) << c.dir.toStdString();
        // Kivrel's drive tree has the same levels, as DOS reads those names.
        QStringList tree;
        for (const QString &line : c.directories)
            tree.append(line.mid(3).toUpper());
        EXPECT_EQ(shortLevels(c.dir), tree) << c.dir.toStdString();
    }
}

namespace {

struct RefusalCase {
    QString path;
    QString name;   // the level or file name refused; null for none
    QString reason; // a part of the reason; null when nothing is refused
};

void expectRefusal(const DosNameRefusal &got, const RefusalCase &c)
{
    EXPECT_EQ(got.isNull(), c.reason.isNull()) << c.path.toStdString() << ": " << got.reason.toStdString();
    EXPECT_EQ(got.name, c.name) << c.path.toStdString();
    if (!c.reason.isNull()) {
        EXPECT_TRUE(got.reason.contains(c.reason)) << c.path.toStdString() << ": " << got.reason.toStdString();
    }
    // A reason never shows a control character as it is.
    for (const QChar ch : got.reason)
        EXPECT_FALSE(isControl(ch)) << c.path.toStdString();
}

} // namespace

TEST(DosNames, FoldersTheScriptsCanEnter)
{
    const RefusalCase cases[] = {
        {u"C:\\EMU\\MAME\\"_s, {}, {}},
        {u"C:\\EMU\\MAME"_s, {}, {}},
        {u"C:\\"_s, {}, {}},
        {u"C:\\Program Files\\My Games\\mame.0.37b\\"_s, {}, {}},
        {u"C:\\Emulators%old\\"_s, {}, {}}, // the short name "Emulat~1" leaves the % behind
        {u"C:\\Games & Fun\\"_s, {}, {}},   // & means nothing to DOS
        // Levels DOS cannot enter by their short form get a name made for them.
        {u"C:\\Caf\u00e9\\\u00c6ble\\"_s, {}, {}},
        {u"C:\\a;b\\"_s, {}, {}},
        {u"C:\\a:b\\"_s, {}, {}},
        {u"C:\\EMU\\\u00c6r\u00f8\\"_s, {}, {}},
        {u"C:\\\u20acuro\\\u30B2\u30FC\u30E0\\"_s, {}, {}},
        {u"C:\\a.b.c\\"_s, {}, {}},
        {u"C:\\.mame\\"_s, {}, {}},
        {u"C:\\...\\"_s, {}, {}},
        {u"C:\\   \\MAME\\"_s, {}, {}},
        {u"C:\\Arc;ade Games\\"_s, {}, {}},
        // Still refused: steps to another folder, empty levels, what no line can hold.
        {u"C:\\EMU\\\\MAME\\"_s, QString(u""_s), u"two backslashes"_s},
        {u"C:\\EMU\\..\\MAME\\"_s, u".."_s, u"step to another folder"_s},
        {u"C:\\.\\MAME\\"_s, u"."_s, u"step to another folder"_s},
        {u"C:\\EMU\\. .\\"_s, u". ."_s, u"step to another folder"_s}, // ".." once the spaces are out
        {u"C:\\EMU\\ ..\\"_s, u" .."_s, u"step to another folder"_s},
        {u"C:\\vsync\rx\\"_s, u"vsync\rx"_s, u"<CR>"_s},
        {u"C:\\Emulators\x1a\\"_s, u"Emulators\x1a"_s, u"^Z"_s}, // even where the short form cuts it off
        {u"C:\\a/b\\"_s, u"a/b"_s, u"part of the path"_s},
        {u"EMU\\MAME\\"_s, u"EMU\\MAME\\"_s, u"no full DOS path"_s},
    };
    for (const RefusalCase &c : cases)
        expectRefusal(folderRefusal(c.path), c);

    // Every character the command interpreter reads as its own, in the middle of a level.
    for (const QChar c : kDosShellCharacters) {
        const QString level = u"ab"_s + c + u"cd"_s;
        expectRefusal(folderRefusal(u"C:\\EMU\\"_s + level + u"\\MAME\\"_s), {level, {}, {}});
    }
}

TEST(DosNames, AFolderDosCanKeepAsItsCurrentOne)
{
    // 63 characters after "C:\\" in the short form DOS sees, and one more.
    const QString longest = u"C:\\"_s + QStringList(8, u"ABCDEFG"_s).join(u'\\');
    ASSERT_EQ(longest.size(), 3 + kMaxDosFolderLength);
    EXPECT_TRUE(folderRefusal(longest).isNull());
    const DosNameRefusal tooLong = folderRefusal(longest + u"H"_s);
    EXPECT_TRUE(tooLong.name.isNull());
    EXPECT_TRUE(tooLong.reason.contains(u"64 characters"_s)) << tooLong.reason.toStdString();
    // Long host names count by their short form: these 90 characters are 29 for DOS.
    EXPECT_TRUE(
        folderRefusal(u"C:\\Program Files (x86)\\Arcade Emulators And Such\\MAME for DOS version 0.37 beta 16\\"_s)
            .isNull());
}

TEST(DosNames, ProgramNamesDosStarts)
{
    const RefusalCase cases[] = {
        {u"MAME.EXE"_s, {}, {}},
        {u"mame.exe"_s, {}, {}},
        {u"DMAME.COM"_s, {}, {}},
        {u"M.BAT"_s, {}, {}},
        {u"CAF\u00c9.EXE"_s, {}, {}},
        {QString(), QString(), u"no file name"_s},
        {u"MY MAME.EXE"_s, u"MY MAME.EXE"_s, u"space"_s},
        {u"MAMEPLUS32.EXE"_s, u"MAMEPLUS32.EXE"_s, u"at most 8 characters"_s},
        {u"MAME.EXEC"_s, u"MAME.EXEC"_s, u"at most 8 characters"_s},
        {u"mame"_s, u"mame"_s, u".EXE, .COM or .BAT"_s}, // a Linux build of the emulator
        {u"MAME.TXT"_s, u"MAME.TXT"_s, u".EXE, .COM or .BAT"_s},
        {u"mame.0.37.exe"_s, u"mame.0.37.exe"_s, u"more than one dot"_s},
        {u".EXE"_s, u".EXE"_s, u"begins with a dot"_s},
        {u"MAME%1.EXE"_s, u"MAME%1.EXE"_s, u"\"%\""_s},
        {u"MAME>.EXE"_s, u"MAME>.EXE"_s, u"\">\""_s},
        {u"MAME\x1a.EXE"_s, u"MAME\x1a.EXE"_s, u"^Z"_s},
        {u"\u20ac.EXE"_s, u"\u20ac.EXE"_s, u"code page 437"_s},
        {u"A\\B.EXE"_s, u"A\\B.EXE"_s, u"part of the path"_s},
    };
    for (const RefusalCase &c : cases)
        expectRefusal(programNameRefusal(c.path), c);
}
