#include "platform/dospath.h"
#include "platform/filesearch.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

TEST(DosPath, MapsDriveCToTheHostRoot)
{
    struct Case {
        QString dos;
        std::optional<QString> host;
    };
    const Case cases[] = {
        {u"C:\\"_s, u"/"_s},
        {u"C:\\home\\me\\mame\\MAME.EXE"_s, u"/home/me/mame/MAME.EXE"_s},
        {u"c:\\home\\me\\mame\\"_s, u"/home/me/mame/"_s}, // the trailing backslash stays
        {u"C:\\Program Files\\MAME\\"_s, u"/Program Files/MAME/"_s},
        {u"\\etc"_s, u"/etc"_s},
        {u"D:\\MAME\\MAME.EXE"_s, std::nullopt}, // no drive but C:
        // "." and ".." are steps, never levels of a host path, and the root is as high as they go.
        {u"C:\\..\\..\\..\\KVTEST\\VICTIM\\"_s, u"/KVTEST/VICTIM/"_s},
        {u"C:\\a\\.\\b\\..\\c"_s, u"/a/c"_s},
        {u"C:\\a\\..\\..\\.."_s, u"/"_s},
        {u"C:\\x/../y\\MAME.EXE"_s, u"/y/MAME.EXE"_s}, // DOS reads "/" as a separator too
    };
    for (const Case &c : cases)
        EXPECT_EQ(dos::toHost(c.dos), c.host) << c.dos.toStdString();
    EXPECT_EQ(dos::toHost(u"MAKELIST.BAT"_s), QDir::currentPath() + u"/MAKELIST.BAT"_s);
}

TEST(DosPath, ResolvesNamesCaseInsensitivelyWhereTheExactNameIsMissing)
{
    TempDosDir dir;
    dir.write(u"Emu/roms/PacMan.zip"_s, "x");
    dir.write(u"Emu/roms/pacman.ZIP"_s, "y"); // two host names for one DOS name: the exact one wins
    EXPECT_EQ(dos::toHost(dir.dos(u"EMU\\ROMS\\PACMAN.ZIP"_s)), dir.host(u"Emu/roms/PacMan.zip"_s));
    EXPECT_EQ(dos::toHost(dir.dos(u"Emu\\roms\\pacman.ZIP"_s)), dir.host(u"Emu/roms/pacman.ZIP"_s));
    EXPECT_EQ(dos::toHost(dir.dos(u"EMU\\NEW\\QZFLIST.MGL"_s)), dir.host(u"Emu/NEW/QZFLIST.MGL"_s));
}

TEST(DosPath, RoundTripsHostPaths)
{
    EXPECT_EQ(dos::fromHost(u"/home/me/mame/MAME.EXE"_s), u"C:\\home\\me\\mame\\MAME.EXE"_s);
    EXPECT_EQ(dos::fromHost(u"/"_s), u"C:\\"_s);
    EXPECT_EQ(dos::fromHost(u"/tmp/a b/"_s), u"C:\\tmp\\a b\\"_s);
    EXPECT_EQ(dos::fileTitle(u"C:\\EMU\\MAME\\MAME.EXE"_s), u"MAME.EXE"_s);
    EXPECT_EQ(dos::fileTitle(u"D:MAME.EXE"_s), u"MAME.EXE"_s);
}

TEST(FileSearch, FindsOrdinaryFilesOnlyAndIgnoresCase)
{
    TempDosDir dir;
    dir.write(u"Roms/PacMan.Zip"_s, "x");
    dir.write(u"Roms/galaga/galaga.1"_s, "x");
    dir.mkdir(u"Roms/dkong/sub"_s);  // a set folder with only a sub-folder
    dir.mkdir(u"Roms/folder.zip"_s); // a folder is never a match
    dir.mkdir(u"Roms/pipe"_s);       // a set folder holding only a pipe, which would block a reader
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.host(u"Roms/pipe/a.rom"_s)).constData(), 0600), 0);
    struct Case {
        QString pattern;
        bool found;
    };
    const Case cases[] = {
        {u"ROMS\\pacman.zip"_s, true},
        {u"ROMS\\PACMAN.ZIP"_s, true},
        {u"ROMS\\galaga\\*.*"_s, true},
        {u"roms\\GALAGA\\*.*"_s, true},
        {u"ROMS\\dkong\\*.*"_s, false},
        {u"ROMS\\folder.zip"_s, false},
        {u"ROMS\\missing.zip"_s, false},
        {u"ROMS\\pipe\\*.*"_s, false},
        {u"ROMS\\pipe\\a.rom"_s, false},
        {u"ROMS\\missing\\*.*"_s, false},
        {u"ROMS\\\\*.*"_s, false}, // an empty set name: a doubled separator names the ROMS folder itself
        {u"ROMS\\.zip"_s, false},
        {u"ROMS\\pac*.z?p"_s, true},
        {u"ROMS\\pac"_s + QChar(0) + u"man.zip"_s, false}, // a NUL from a damaged listing names no file
    };
    for (const Case &c : cases)
        EXPECT_EQ(!findFirstFile(dir.dos(c.pattern)).isEmpty(), c.found) << c.pattern.toStdString();
    EXPECT_EQ(findFirstFile(dir.dos(u"ROMS\\pacman.zip"_s)), u"PacMan.Zip"_s);
}

// The wildcards as DOS reads them, each case a folder holding the one file named.
TEST(FileSearch, DosWildcards)
{
    struct Case {
        QString pattern, name;
        bool match;
    };
    const Case cases[] = {
        {u"*.*"_s, u"README"_s, true},
        {u"*.*"_s, u"a.b"_s, true},
        {u"*.ZIP"_s, u"x.zip"_s, true},
        {u"?.zip"_s, u"ab.zip"_s, false},
        {u"a*b"_s, u"aXXb"_s, true},
        {u"a*b"_s, u"aXXc"_s, false},
        {u"pac[1]*.zip"_s, u"pac[1]man.zip"_s, true}, // a bracket is a letter of the name
        {u"pac[1]*.zip"_s, u"pac1man.zip"_s, false},
        {u"*"_s, u".hidden"_s, true},
    };
    TempDosDir dir;
    int folder = 0;
    for (const Case &c : cases) {
        const QString level = u"case"_s + QString::number(++folder);
        dir.write(level + u'/' + c.name, "x");
        EXPECT_EQ(!findFirstFile(dir.dos(level + u'\\' + c.pattern)).isEmpty(), c.match)
            << c.pattern.toStdString() << " " << c.name.toStdString();
    }
}
