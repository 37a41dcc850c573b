#include "platform/dirindex.h"
#include "platform/filesearch.h"
#include "support/tempdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

// For each name, the index answers as the file search does: the name as an archive, as a file and
// as a set folder holding a file.
void expectSameAnswersAsTheFileSearch(const DirectoryIndex &index, const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString zip = name + u".zip"_s;
        EXPECT_EQ(index.hasFile(zip), !findFirstFile(folder + zip).isEmpty());
        EXPECT_EQ(index.hasFile(name), !findFirstFile(folder + name).isEmpty());
        EXPECT_EQ(index.folderHoldsFile(name), !findFirstFile(folder + name + u"\\*.*"_s).isEmpty());
    }
}

} // namespace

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
    expectSameAnswersAsTheFileSearch(index, folder, names);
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

// What the listing itself does not say: links (to a file, to a folder, to nothing, inside a set
// folder), names that fold alike with different kinds (the exact one wins, else the first in name
// order), names beyond ASCII that fold alike, and names that are not UTF-8 at all beside them.
TEST(DirectoryIndex, FollowsLinksAndFoldsAsTheFileSearchDoes)
{
    TempDosDir dir;
    dir.write(u"roms/target/a.rom"_s, "x");
    dir.write(u"roms/plain.zip"_s, "x");
    dir.write(u"roms/hiddenOnly/.keep"_s, "x");
    dir.write(u"roms/Mix"_s, "x"); // a file, a folder with a file and an empty folder, alike but for case
    dir.write(u"roms/MIX/a.rom"_s, "x");
    dir.mkdir(u"roms/mix"_s);
    dir.write(u"roms/Café.zip"_s, "x");
    dir.write(u"roms/ÉTÉ/a.rom"_s, "x");
    ASSERT_TRUE(QFile::link(dir.host(u"roms/target"_s), dir.host(u"roms/folderLink"_s)));
    ASSERT_TRUE(QFile::link(dir.host(u"roms/plain.zip"_s), dir.host(u"roms/FileLink.zip"_s)));
    ASSERT_TRUE(QFile::link(dir.host(u"roms/nowhere"_s), dir.host(u"roms/dangling.zip"_s)));
    dir.mkdir(u"roms/linkOnly"_s);
    ASSERT_TRUE(QFile::link(dir.host(u"roms/plain.zip"_s), dir.host(u"roms/linkOnly/a.rom"_s)));
    // Names whose bytes are not UTF-8 (Latin-1, as an old archive may leave them), written as bytes.
    const std::string roms = QFile::encodeName(dir.host(u"roms"_s)).toStdString();
    const auto touch = [](const std::string &path) {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        return file >= 0 && ::close(file) == 0;
    };
    ASSERT_TRUE(touch(roms + "/caf\xe9.zip"));
    ASSERT_EQ(::mkdir((roms + "/\xc9T\xc9").c_str(), 0755), 0);
    ASSERT_TRUE(touch(roms + "/\xc9T\xc9/a.rom"));
    // Pipes, which a reader would wait on: no ordinary file, in the folder or in a set folder.
    ASSERT_EQ(::mkfifo((roms + "/pipe.zip").c_str(), 0600), 0);
    dir.mkdir(u"roms/pipeOnly"_s);
    ASSERT_EQ(::mkfifo((roms + "/pipeOnly/a.rom").c_str(), 0600), 0);

    const QString folder = dir.dos(u"ROMS"_s) + u'\\';
    const DirectoryIndex index(folder);
    const QStringList names{u"target"_s,  u"folderLink"_s, u"FOLDERLINK"_s, u"FileLink"_s, u"filelink"_s, u"dangling"_s,
                            u"nowhere"_s, u"linkOnly"_s,   u"hiddenOnly"_s, u"mix"_s,      u"Mix"_s,      u"MIX"_s,
                            u"mIx"_s,     u"café"_s,       u"CAFÉ"_s,       u"ÉTÉ"_s,      u"été"_s,      u"Été"_s,
                            u"caf"_s,     u"plain"_s,      u"pipe"_s,       u"pipeOnly"_s};
    expectSameAnswersAsTheFileSearch(index, folder, names);
    // Spot checks that the reference itself says what the rules need.
    EXPECT_TRUE(index.folderHoldsFile(u"FolderLink"_s)); // a link to a folder is that folder
    EXPECT_TRUE(index.hasFile(u"FILELINK.ZIP"_s));       // a link to a file is that file
    EXPECT_FALSE(index.hasFile(u"dangling.zip"_s));      // a link to nothing is nothing
    EXPECT_TRUE(index.folderHoldsFile(u"linkOnly"_s));   // a folder holding only a link to a file
    EXPECT_TRUE(index.folderHoldsFile(u"hiddenOnly"_s)); // a hidden file counts
    EXPECT_TRUE(index.hasFile(u"Mix"_s));                // the exact name wins: the file
    EXPECT_FALSE(index.folderHoldsFile(u"mix"_s));       // the exact name wins: the empty folder
    EXPECT_TRUE(index.folderHoldsFile(u"mIx"_s));        // else the first in name order: "MIX"
    EXPECT_FALSE(index.hasFile(u"mIx"_s));
    EXPECT_TRUE(index.hasFile(u"CAFÉ.ZIP"_s));
    EXPECT_TRUE(index.folderHoldsFile(u"été"_s));
    EXPECT_FALSE(index.hasFile(u"pipe.zip"_s));
    EXPECT_FALSE(index.folderHoldsFile(u"pipeOnly"_s));
}

TEST(DirectoryIndex, AMissingFolderHoldsNothing)
{
    TempDosDir dir;
    const DirectoryIndex index(dir.dos(u"NOSUCH"_s));
    EXPECT_EQ(index.size(), 0);
    EXPECT_FALSE(index.hasFile(u"a.zip"_s));
    EXPECT_FALSE(index.folderHoldsFile(u"a"_s));
}

// The kept index answers as a fresh reading would after each change a player makes while Kivrel
// runs, and reads the folder again only after one.
TEST(KeptDirectoryIndex, FollowsEachChangeOfTheFolderAndReadsOnlyAfterOne)
{
    TempDosDir dir;
    dir.write(u"emu/roms/pacman.zip"_s, "x");
    // Settled folders, whose times tell later changes apart.
    for (const QString &folder : {dir.host(u"emu"_s), dir.host(u"emu/roms"_s)}) {
        const timespec times[2] = {{0, UTIME_OMIT}, {QDateTime::currentSecsSinceEpoch() - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    }
    KeptDirectoryIndex kept;
    const QString roms = dir.dos(u"emu/ROMS"_s) + u'\\';
    const DirectoryIndex *first = &kept.of(roms);
    EXPECT_TRUE(first->hasFile(u"PACMAN.ZIP"));
    EXPECT_EQ(first->hostFileOf(u"PACMAN.ZIP"), dir.host(u"emu/roms/pacman.zip"_s));
    EXPECT_EQ(&kept.of(roms), first) << "read again though nothing changed";
    // A file rewritten in place changes no entry: the same reading answers.
    dir.write(u"emu/roms/pacman.zip"_s, "rewritten");
    EXPECT_TRUE(kept.of(roms).hasFile(u"pacman.zip"));

    struct Step {
        const char *what;
        void (*change)(const TempDosDir &);
        bool pacman, galaga;
    };
    const Step steps[] = {
        {"an archive added", [](const TempDosDir &d) { d.write(u"emu/roms/galaga.zip"_s, "x"); }, true, true},
        {"an archive removed", [](const TempDosDir &d) { QFile::remove(d.host(u"emu/roms/pacman.zip"_s)); }, false,
         true},
        {"an archive renamed",
         [](const TempDosDir &d) { QFile::rename(d.host(u"emu/roms/galaga.zip"_s), d.host(u"emu/roms/PACMAN.ZIP"_s)); },
         true, false},
        {"the folder renamed in another letter case",
         [](const TempDosDir &d) { QDir().rename(d.host(u"emu/roms"_s), d.host(u"emu/Roms"_s)); }, true, false},
        {"the folder removed", [](const TempDosDir &d) { QDir(d.host(u"emu/Roms"_s)).removeRecursively(); }, false,
         false},
        {"the folder made again", [](const TempDosDir &d) { d.write(u"emu/ROMS/galaga.zip"_s, "x"); }, false, true},
        {"an archive replaced by a folder of its name",
         [](const TempDosDir &d) {
             QFile::remove(d.host(u"emu/ROMS/galaga.zip"_s));
             d.mkdir(u"emu/ROMS/galaga.zip"_s);
         },
         false, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change(dir);
        const DirectoryIndex &index = kept.of(roms);
        EXPECT_EQ(index.hasFile(u"pacman.zip"), step.pacman);
        EXPECT_EQ(index.hasFile(u"galaga.zip"), step.galaga);
        EXPECT_EQ(index.hasFile(u"pacman.zip"), !findFirstFile(roms + u"pacman.zip"_s).isEmpty());
        EXPECT_EQ(index.hasFile(u"galaga.zip"), !findFirstFile(roms + u"galaga.zip"_s).isEmpty());
    }
}
