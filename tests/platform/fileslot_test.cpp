#include "platform/failure.h"
#include "platform/fileslot.h"
#include "support/bounds.h"
#include "support/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

QStringList readAll(FileSlot &slot, const QString &dosPath, Encoding encoding = Encoding::Utf8)
{
    slot.openRead(dosPath, encoding);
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
        {"x y  \r\n", {u"x y  "_s}},                                     // trailing spaces stay
        {"a\rb\n", {u"a"_s, u"b"_s}},                                    // a lone CR ends a line as well
        {"vsync\rcheat\rflipy\r", {u"vsync"_s, u"cheat"_s, u"flipy"_s}}, // CR-only, as an old Mac editor saves
        {"a\r", {u"a"_s}},                                               // a CR at the very end is the last line's end
        {"\r", {QString()}},
        {"a\r\r\nb", {u"a"_s, QString(), u"b"_s}}, // CR, then CR LF: an empty line between
        {"a\n\rb", {u"a"_s, QString(), u"b"_s}},   // LF CR is two line ends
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

// What lies in a file's place but is no ordinary file is refused at once, without waiting for a
// writer that may never come, and without reading a byte of an endless device.
TEST(FileSlot, ReadsOnlyOrdinaryFiles)
{
    TempDosDir dir;
    ASSERT_EQ(::mkfifo(dir.host(u"Kivrel.cfg"_s).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, dir.host(u"QZFLIST.MGL"_s)));
    ASSERT_TRUE(QFile::link(u"/dev/null"_s, dir.host(u"null.txt"_s)));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = dir.host(u"QXCONFIG.CFG"_s).toLocal8Bit();
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

    const std::pair<QString, QString> cases[] = {
        {u"Kivrel.cfg"_s, u"pipe"_s},
        {u"QZFLIST.MGL"_s, u"device"_s},
        {u"null.txt"_s, u"device"_s},
        {u"QXCONFIG.CFG"_s, u"socket"_s},
    };
    FileSlot slot;
    for (const auto &[name, kind] : cases) {
        QElapsedTimer timer;
        timer.start();
        try {
            slot.openRead(dir.dos(name));
            FAIL() << "read " << name.toStdString();
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(dir.dos(name))) << failure.what();
            EXPECT_TRUE(failure.text().contains(kind)) << failure.what();
            EXPECT_TRUE(failure.text().contains(u"ordinary file"_s)) << failure.what();
        }
        EXPECT_LT(timer.elapsed(), test::kPromptMs) << name.toStdString();
        EXPECT_FALSE(slot.isOpen());
    }
    ::close(sock);
    // The slot still reads an ordinary file afterwards.
    dir.write(u"ok.txt"_s, "vsync\r\n");
    EXPECT_EQ(readAll(slot, dir.dos(u"ok.txt"_s)), QStringList{u"vsync"_s});
}

TEST(FileSlot, RefusesAFileOrALineFarLongerThanAnyRealOne)
{
    TempDosDir dir;
    FileSlot slot;
    const auto refusal = [&](const QString &name) {
        try {
            slot.openRead(dir.dos(name));
            slot.close();
        } catch (const Failure &failure) {
            EXPECT_FALSE(slot.isOpen());
            EXPECT_TRUE(failure.text().contains(dir.dos(name))) << failure.what();
            return failure.text();
        }
        return QString();
    };

    // A file larger than the limit, made sparse so that the test writes next to nothing.
    dir.write(u"big.mgl"_s, "pacman \"Pac-Man\"\r\n");
    ASSERT_EQ(::truncate(dir.host(u"big.mgl"_s).toLocal8Bit().constData(), FileSlot::MaxFileBytes + 1), 0);
    EXPECT_TRUE(refusal(u"big.mgl"_s).contains(u"more than 64 MiB"_s));

    // The longest line that is read, and one byte more on the third line.
    const QByteArray longest(FileSlot::kMaxLineBytes, 'x');
    dir.write(u"longest.cfg"_s, "vsync\r\n" + longest + "\r\nflipy");
    EXPECT_TRUE(refusal(u"longest.cfg"_s).isNull());
    dir.write(u"longer.cfg"_s, "vsync\r\nflipy\r\n" + longest + "x\r\ncheat\r\n");
    const QString text = refusal(u"longer.cfg"_s);
    EXPECT_TRUE(text.contains(u"line 3 is longer than 2 MiB"_s)) << text.toStdString();
    // The same with a last line without a line end, and with CR-only line ends.
    dir.write(u"longer.cfg"_s, "vsync\r" + longest + "x");
    EXPECT_TRUE(refusal(u"longer.cfg"_s).contains(u"line 2 is"_s));
}

TEST(FileSlot, DosFilesAreCodePage437)
{
    TempDosDir dir;
    FileSlot slot;
    slot.writeFile(dir.dos(u"RUNMAME.BAT"_s), {u"CD Caf\u00e9"_s, u"MAME.EXE %1 -vsync "_s}, Encoding::CodePage437);
    EXPECT_EQ(dir.read(u"RUNMAME.BAT"_s), "CD Caf\x82\r\nMAME.EXE %1 -vsync \r\n"_ba);

    // The emulator's listing: é as it writes it, box-drawing and all, a byte-order mark's bytes
    // being three letters of its own there.
    dir.write(u"QZFLIST.MGL"_s, "\xEF\xBB\xBFpacman \"Pac-Man Caf\x82\"\r\n\xC9\xCD\xBB\r\n");
    EXPECT_EQ(readAll(slot, dir.dos(u"QZFLIST.MGL"_s), Encoding::CodePage437),
              (QStringList{u"\u2229\u2557\u2510pacman \"Pac-Man Caf\u00e9\""_s, u"\u2554\u2550\u2557"_s}));
    // Kivrel's own files stay UTF-8 with the Latin-1 fallback.
    EXPECT_EQ(readAll(slot, dir.dos(u"QZFLIST.MGL"_s)),
              (QStringList{u"pacman \"Pac-Man Caf\u0082\""_s, u"\u00c9\u00cd\u00bb"_s}));
}

TEST(FileSlot, ALineDosCannotHoldLeavesTheOldFileWhole)
{
    TempDosDir dir;
    dir.write(u"RUNMAME.BAT"_s, "CLS\r\n");
    FileSlot slot;
    try {
        slot.writeFile(dir.dos(u"RUNMAME.BAT"_s), {u"CLS"_s, u"CD \u20acuro"_s, u"EXIT"_s}, Encoding::CodePage437);
        FAIL() << "a line with a euro sign was written";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(dir.dos(u"RUNMAME.BAT"_s))) << failure.what();
        EXPECT_TRUE(failure.text().contains(u"line 2 holds \"\u20ac\""_s)) << failure.what();
    }
    EXPECT_FALSE(slot.isOpen());
    EXPECT_EQ(dir.read(u"RUNMAME.BAT"_s), "CLS\r\n"_ba);
    EXPECT_EQ(QDir(dir.host()).entryList(QDir::Files), QStringList{u"RUNMAME.BAT"_s});
}

TEST(FileSlot, AWriteIntoAMissingFolderSaysWhichFolder)
{
    TempDosDir dir;
    FileSlot slot;
    try {
        slot.openWrite(dir.dos(u"gone\\Kivrel.cfg"_s));
        FAIL() << "opened a file in a missing folder";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(u"folder "_s + dir.dos(u"gone"_s) + u" does not exist"_s))
            << failure.what();
        EXPECT_FALSE(failure.text().contains(u"No such file"_s)) << failure.what();
    }
    EXPECT_FALSE(slot.isOpen());
}

// A link in the place of a file Kivrel writes (RUNMAME.BAT beside the emulator made a link to a
// file elsewhere) is replaced by the file; what it pointed at keeps its bytes.
TEST(FileSlot, AWriteReplacesALinkInTheFilesPlaceNeverItsTarget)
{
    struct Case {
        const char *name;
        QString target; // what the link points at, inside the temporary folder
    };
    for (const Case &c : {Case{"a link to a file", u"elsewhere/victim.txt"_s},
                          Case{"a link to a folder", u"elsewhere"_s}, Case{"a dangling link", u"nowhere/gone.txt"_s}}) {
        TempDosDir dir;
        dir.write(u"elsewhere/victim.txt"_s, "victim");
        dir.mkdir(u"MAME"_s);
        ASSERT_TRUE(QFile::link(dir.host(c.target), dir.host(u"MAME/RUNMAME.BAT"_s))) << c.name;
        FileSlot slot;
        slot.writeFile(dir.dos(u"MAME/RUNMAME.BAT"_s), {u"CLS"_s, u"EXIT"_s}, Encoding::CodePage437);
        const QFileInfo written(dir.host(u"MAME/RUNMAME.BAT"_s));
        EXPECT_FALSE(written.isSymLink()) << c.name;
        EXPECT_EQ(dir.read(u"MAME/RUNMAME.BAT"_s), "CLS\r\nEXIT\r\n"_ba) << c.name;
        EXPECT_EQ(dir.read(u"elsewhere/victim.txt"_s), "victim"_ba) << c.name;
        EXPECT_EQ(QDir(dir.host(u"elsewhere"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{u"victim.txt"_s})
            << c.name;
        EXPECT_FALSE(dir.exists(u"nowhere"_s)) << c.name;

        // The same for a whole file written at once (the programs Kivrel puts into DOSBox's tree).
        ASSERT_TRUE(QFile::remove(dir.host(u"MAME/RUNMAME.BAT"_s)));
        ASSERT_TRUE(QFile::link(dir.host(c.target), dir.host(u"MAME/KVMIRROR.COM"_s))) << c.name;
        replaceFile(dir.host(u"MAME/KVMIRROR.COM"_s), "\xB4\x4C\xCD\x21");
        EXPECT_FALSE(QFileInfo(dir.host(u"MAME/KVMIRROR.COM"_s)).isSymLink()) << c.name;
        EXPECT_EQ(dir.read(u"MAME/KVMIRROR.COM"_s), "\xB4\x4C\xCD\x21"_ba) << c.name;
        EXPECT_EQ(dir.read(u"elsewhere/victim.txt"_s), "victim"_ba) << c.name;
    }
}

TEST(FileSlot, ARewriteKeepsTheFilesPermissions)
{
    TempDosDir dir;
    dir.write(u"RUNMAME.BAT"_s, "old");
    ASSERT_TRUE(QFile::setPermissions(dir.host(u"RUNMAME.BAT"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther));
    const QFileDevice::Permissions before = QFileInfo(dir.host(u"RUNMAME.BAT"_s)).permissions();
    FileSlot().writeFile(dir.dos(u"RUNMAME.BAT"_s), {u"new"_s});
    EXPECT_EQ(QFileInfo(dir.host(u"RUNMAME.BAT"_s)).permissions(), before);
}

// A rewrite that would change nothing leaves the file as it is (nothing waits on the disk); only
// an ordinary file of its own is left so: one with other bytes, however alike, is replaced, and so
// are a link and a second name of another file, even with the same bytes.
TEST(FileSlot, ARewriteWithTheSameBytesLeavesOnlyAFileOfItsOwnAsItIs)
{
    const auto inode = [](const QString &path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    struct Case {
        const char *name;
        QByteArray before; // the file's bytes before the write
        enum { Own, HardLink, SymLink } kind;
        bool keptAsItIs;
    };
    const QByteArray written = "CLS\r\nEXIT\r\n";
    for (const Case &c : {Case{"the same bytes", written, Case::Own, true},
                          Case{"other bytes of the same length", "CLS\r\nEXIT\n\r", Case::Own, false},
                          Case{"a longer file beginning alike", written + "REM\r\n", Case::Own, false},
                          Case{"the same bytes under a second name", written, Case::HardLink, false},
                          Case{"a link to a file with the same bytes", written, Case::SymLink, false}}) {
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? ", written whole" : ", written by lines"));
            TempDosDir dir;
            dir.mkdir(u"MAME"_s);
            const QString file = dir.host(u"MAME/RUNMAME.BAT"_s);
            dir.write(u"other/RUNMAME.BAT"_s, c.before);
            if (c.kind == Case::Own)
                dir.write(u"MAME/RUNMAME.BAT"_s, c.before);
            else if (c.kind == Case::HardLink)
                ASSERT_EQ(::link(QFile::encodeName(dir.host(u"other/RUNMAME.BAT"_s)).constData(),
                                 QFile::encodeName(file).constData()),
                          0);
            else
                ASSERT_TRUE(QFile::link(dir.host(u"other/RUNMAME.BAT"_s), file));
            const ino_t before = inode(file);
            if (whole)
                replaceFile(file, written);
            else
                FileSlot().writeFile(dir.dos(u"MAME/RUNMAME.BAT"_s), {u"CLS"_s, u"EXIT"_s}, Encoding::CodePage437);
            EXPECT_EQ(dir.read(u"MAME/RUNMAME.BAT"_s), written);
            EXPECT_EQ(inode(file) == before, c.keptAsItIs);
            EXPECT_FALSE(QFileInfo(file).isSymLink());
            EXPECT_EQ(dir.read(u"other/RUNMAME.BAT"_s), c.before) << "the other name's file was written";
            EXPECT_EQ(QDir(dir.host(u"MAME"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{u"RUNMAME.BAT"_s})
                << "a temporary file was left";
        }
    }
}

// The bounded reader for whole files, their first or their last bytes.
TEST(FileSlot, ReadsTheBytesAskedForAndNoMore)
{
    TempDosDir dir;
    dir.write(u"LOG.TXT"_s, "0123456789");
    const QString log = dir.dos(u"LOG.TXT"_s);
    struct Case {
        qint64 limit;
        ReadPart part;
        QByteArray bytes; // empty: refused
    };
    for (const Case &c : {Case{10, ReadPart::Whole, "0123456789"}, Case{9, ReadPart::Whole, {}},
                          Case{4, ReadPart::Head, "0123"}, Case{4, ReadPart::Tail, "6789"},
                          Case{64, ReadPart::Tail, "0123456789"}, Case{64, ReadPart::Head, "0123456789"}}) {
        const std::string name = std::to_string(c.limit) + " part " + std::to_string(int(c.part));
        if (c.bytes.isEmpty()) {
            try {
                readFileBytes(log, c.limit, c.part);
                ADD_FAILURE() << name << ": no failure";
            } catch (const Failure &failure) {
                EXPECT_TRUE(failure.text().contains(u"more than 9 bytes"_s)) << failure.text().toStdString();
            }
        } else {
            EXPECT_EQ(readFileBytes(log, c.limit, c.part), c.bytes) << name;
        }
    }
    // A pipe is refused at once, whichever part is asked for.
    ASSERT_EQ(::mkfifo(dir.host(u"KVMIRROR.LOG"_s).toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    for (const ReadPart part : {ReadPart::Whole, ReadPart::Head, ReadPart::Tail})
        EXPECT_THROW(readFileBytes(dir.dos(u"KVMIRROR.LOG"_s), 4096, part), Failure);
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
}
