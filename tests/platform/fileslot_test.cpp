#include "platform/failure.h"
#include "platform/fileslot.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

QStringList readAll(FileSlot &slot, const QString &dosPath)
{
    slot.openRead(dosPath);
    QStringList lines;
    while (!slot.atEnd())
        lines.append(slot.readLine());
    slot.close();
    return lines;
}

} // namespace

TEST(FileSlot, ReadsLinesWhateverTheirEnds)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {u"a"_s, u"b"_s}},
        {"a\nb\n", {u"a"_s, u"b"_s}},
        {"a\r\nb", {u"a"_s, u"b"_s}}, // a last line without a line end
        {"\r\n\r\n", {QString(), QString()}},
        {"x y  \r\n", {u"x y  "_s}}, // trailing spaces stay
        {"a\rb\n", {u"a\rb"_s}},     // a lone CR is no line end
        {"\xEF\xBB\xBFresolution 640x480\r\n", {u"resolution 640x480"_s}},
        {"caf\xC3\xA9\n", {u"caf\u00e9"_s}}, // UTF-8
        {"caf\xE9\n", {u"caf\u00e9"_s}},     // not UTF-8: Latin-1
        {"\x00\x01\xFF\n"_ba, {QString::fromLatin1("\x00\x01\xFF", 3)}},
    };
    TempDosDir dir;
    FileSlot slot;
    for (const Case &c : cases) {
        dir.write(u"f.txt"_s, c.bytes);
        EXPECT_EQ(readAll(slot, dir.dos(u"f.txt"_s)), c.lines) << c.bytes.toHex().constData();
        EXPECT_FALSE(slot.isOpen());
    }
}

TEST(FileSlot, ReadingPastTheEndIsAFailure)
{
    TempDosDir dir;
    dir.write(u"f.txt"_s, "only\r\n");
    FileSlot slot;
    slot.openRead(dir.dos(u"f.txt"_s));
    EXPECT_EQ(slot.readLine(), u"only"_s);
    EXPECT_TRUE(slot.atEnd());
    EXPECT_THROW(slot.readLine(), Failure);
}

TEST(FileSlot, WritesCrLfAfterEveryLine)
{
    TempDosDir dir;
    FileSlot slot;
    slot.openWrite(dir.dos(u"out.txt"_s));
    slot.writeLine(u"CLS"_s);
    slot.writeLine(QString());
    slot.writeLine(u"caf\u00e9"_s);
    slot.close();
    EXPECT_EQ(dir.read(u"out.txt"_s), "CLS\r\n\r\ncaf\xC3\xA9\r\n"_ba);
}

TEST(FileSlot, OneFileAtATime)
{
    TempDosDir dir;
    dir.write(u"a.txt"_s, "a\r\n");
    FileSlot slot;
    slot.openRead(dir.dos(u"a.txt"_s));
    try {
        slot.openWrite(dir.dos(u"b.txt"_s));
        FAIL() << "a second file opened while the slot was busy";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(u"a.txt"_s)) << failure.what();
    }
    EXPECT_FALSE(dir.exists(u"b.txt"_s));
    slot.close();
    slot.close(); // closing a free slot does nothing
    EXPECT_NO_THROW(slot.openWrite(dir.dos(u"b.txt"_s)));
    slot.release();
}

TEST(FileSlot, FailuresNameTheFileAndFreeTheSlot)
{
    TempDosDir dir;
    dir.mkdir(u"folder"_s);
    FileSlot slot;
    const QString paths[] = {dir.dos(u"missing.txt"_s), dir.dos(u"folder"_s), u"D:\\MAME\\QZFLIST.MGL"_s,
                             dir.dos(u"nul"_s) + QChar(0) + u".txt"_s};
    for (const QString &path : paths) {
        try {
            slot.openRead(path);
            FAIL() << "opened " << path.toStdString();
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(path)) << failure.what();
        }
        EXPECT_FALSE(slot.isOpen());
    }
    EXPECT_THROW(slot.openWrite(dir.dos(u"no\\such\\folder\\x.txt"_s)), Failure);
    EXPECT_FALSE(slot.isOpen());
}

TEST(FileSlot, AnAbandonedWriteLeavesTheOldFileWhole)
{
    TempDosDir dir;
    dir.write(u"Kivrel.cfg"_s, "vsync\r\n");
    FileSlot slot;
    slot.openWrite(dir.dos(u"Kivrel.cfg"_s));
    slot.writeLine(u"cheat"_s);
    slot.release();
    EXPECT_EQ(dir.read(u"Kivrel.cfg"_s), "vsync\r\n"_ba);
    EXPECT_EQ(QDir(dir.host()).entryList(QDir::Files), QStringList{u"Kivrel.cfg"_s}); // no temporary left
}

TEST(FileSlot, AWriteInAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    TempDosDir dir;
    dir.write(u"Kivrel.cfg"_s, "vsync\r\n");
    kivrel::test::ReadOnlyFolder readOnly(dir.host());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    FileSlot slot;
    EXPECT_THROW(
        {
            slot.openWrite(dir.dos(u"Kivrel.cfg"_s));
            slot.writeLine(u"cheat"_s);
            slot.close();
        },
        Failure);
    EXPECT_FALSE(slot.isOpen());
    EXPECT_EQ(dir.read(u"Kivrel.cfg"_s), "vsync\r\n"_ba);
}
