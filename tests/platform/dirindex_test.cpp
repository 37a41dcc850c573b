#include "platform/dirindex.h"
#include "platform/filesearch.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

// The index must answer exactly as the file search does, for every kind of name; the file search
// is the reference.
TEST(DirectoryIndex, AnswersAsTheFileSearchDoes)
{
    TempDosDir dir;
    const QStringList files{u"roms/pacman.zip"_s,     u"roms/Galaga.ZIP"_s,         u"roms/.hidden.zip"_s,
                            u"roms/Exact.zip"_s,      u"roms/full/a.rom"_s,         u"roms/Mixed/B.ROM"_s,
                            u"roms/deep/sub/a.rom"_s, u"roms/dotted/.a"_s,          u"roms/readme.txt"_s,
                            u"roms/.zip"_s,           u"roms/name with space.zip"_s};
    for (const QString &f : files)
        dir.write(f, "x");
    dir.mkdir(u"roms/emptydir"_s);
    dir.mkdir(u"roms/dir.zip"_s);
    dir.mkdir(u"roms/EXACT.ZIP"_s); // a folder that differs from a file only in case
    QFile::link(dir.host(u"roms/pacman.zip"_s), dir.host(u"roms/link.zip"_s));

    const QString folder = dir.dos(u"ROMS"_s) + u'\\';
    const DirectoryIndex index(folder);
    const QStringList names{u"pacman"_s, u"PACMAN"_s,    u"galaga"_s,   u".hidden"_s, u"exact"_s,
                            u"Exact"_s,  u"EXACT"_s,     u"full"_s,     u"FULL"_s,    u"mixed"_s,
                            u"deep"_s,   u"dotted"_s,    u"emptydir"_s, u"dir"_s,     u"missing"_s,
                            u""_s,       u"readme"_s,    u"link"_s,     u"*"_s,       u"pac*"_s,
                            u"?acman"_s, u"deep\\sub"_s, u"."_s,        u".."_s,      u"name with space"_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString zip = name + u".zip"_s;
        EXPECT_EQ(index.hasFile(zip), !findFirstFile(folder + zip).isEmpty());
        EXPECT_EQ(index.hasFile(name), !findFirstFile(folder + name).isEmpty());
        EXPECT_EQ(index.folderHoldsFile(name), !findFirstFile(folder + name + u"\\*.*"_s).isEmpty());
    }
    // Spot checks that the reference itself says what the listing needs.
    EXPECT_TRUE(index.hasFile(u"PACMAN.ZIP"_s));
    EXPECT_TRUE(index.hasFile(u"galaga.zip"_s));
    EXPECT_FALSE(index.hasFile(u"dir.zip"_s));
    EXPECT_TRUE(index.folderHoldsFile(u"MIXED"_s));
    EXPECT_TRUE(index.folderHoldsFile(u"dotted"_s));
    EXPECT_FALSE(index.folderHoldsFile(u"deep"_s));
    EXPECT_FALSE(index.folderHoldsFile(u"emptydir"_s));
    EXPECT_FALSE(index.folderHoldsFile(QString())); // ROMS\\*.* names no folder, as on DOS
}

TEST(DirectoryIndex, AMissingFolderHoldsNothing)
{
    TempDosDir dir;
    const DirectoryIndex index(dir.dos(u"NOSUCH"_s));
    EXPECT_EQ(index.size(), 0);
    EXPECT_FALSE(index.hasFile(u"a.zip"_s));
    EXPECT_FALSE(index.folderHoldsFile(u"a"_s));
}
