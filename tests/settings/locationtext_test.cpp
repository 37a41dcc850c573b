/*
 * Tests three text helpers for the location file that need no disk: splitting a line into key and
 * value, cutting a path down to its folder, and judging whether a name fits DOS's short form. Each
 * test is a table of inputs and expected results run by one loop.
 */
#include "settings/locationtext.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(LocationLine, KeysArePrefixTestsWithExactCase)
{
    struct Case {
        QString line;
        // Empty when the line must not be recognised at all, which differs from a known key with
        // an empty value, as in "MameDir=".
        std::optional<LocationKey> key;
        QString value;
    };
    const Case cases[] = {
        {u"MamePath=C:\\EMU\\MAME\\MAME.EXE"_s, LocationKey::MamePath, u"C:\\EMU\\MAME\\MAME.EXE"_s},
        {u"MameDir=   C:\\EMU\\MAME\\"_s, LocationKey::MameDir, u"C:\\EMU\\MAME\\"_s}, // leading spaces go
        {u"MameExec=MAME.EXE  "_s, LocationKey::MameExec, u"MAME.EXE  "_s},            // trailing spaces stay
        {u"MameExec=\tMAME.EXE"_s, LocationKey::MameExec, u"\tMAME.EXE"_s},            // tabs stay
        {u"MamePath=C:\\A=B\\MAME.EXE"_s, LocationKey::MamePath, u"C:\\A=B\\MAME.EXE"_s},
        {u"MameDir="_s, LocationKey::MameDir, QString()},
        {u"MAMEPATH=C:\\X.EXE"_s, std::nullopt, {}},
        {u" MamePath=C:\\X.EXE"_s, std::nullopt, {}},
        {u"MamePath =C:\\X.EXE"_s, std::nullopt, {}},
        {QString(), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const std::optional<LocationLine> parsed = parseLocationLine(c.line);
        // This has to stop the test on a mismatch, because *c.key below may be read only when the
        // expected key exists.
        ASSERT_EQ(parsed.has_value(), c.key.has_value()) << c.line.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->key, *c.key);
            EXPECT_EQ(parsed->value, c.value);
        }
    }
}

TEST(LocationLine, FolderPartEndsAtTheLastBackslash)
{
    // The backslash itself stays in the result: in C:\MAME\MAME the last one is the eighth
    // character, so the folder is the first eight, C:\MAME\.
    const std::pair<QString, QString> cases[] = {
        {u"C:\\EMU\\MAME\\MAME.EXE"_s, u"C:\\EMU\\MAME\\"_s},
        {u"D:\\MAME.EXE"_s, u"D:\\"_s},
        {u"C:\\MAME\\MAME"_s, u"C:\\MAME\\"_s}, // not the first occurrence of the name
        {u"C:\\XMAME\\MAME"_s, u"C:\\XMAME\\"_s},
        {u"C:\\Program Files\\MAME\\mame.exe"_s, u"C:\\Program Files\\MAME\\"_s},
    };
    for (const auto &[path, dir] : cases)
        EXPECT_EQ(folderPart(path), dir) << path.toStdString();
}

TEST(LocationLine, DosShortNames)
{
    // The limits are eight characters, then optionally a dot and one to three more. DOSMAME1 has
    // eight and passes, MAMEDOS37 has nine and fails. A second dot, a space, a dot with nothing
    // after it, an empty base name and a letter outside ASCII fail too.
    const std::pair<QString, bool> cases[] = {
        {u"MAME.EXE"_s, true},     {u"mame.exe"_s, true},       {u"MAME"_s, true},         {u"DOSMAME1.EXE"_s, true},
        {u"MAME_037.EXE"_s, true}, {u"MAMEDOS37.EXE"_s, false}, {u"MY MAME.EXE"_s, false}, {u"mame.0.37b"_s, false},
        {u"MAME.EXEC"_s, false},   {u".EXE"_s, false},          {u"MAME."_s, false},       {u"M\u00c4ME.EXE"_s, false},
    };
    for (const auto &[name, ok] : cases)
        EXPECT_EQ(isDosShortName(name), ok) << name.toStdString();
}
