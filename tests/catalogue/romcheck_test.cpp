#include "catalogue/romcheck.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

using Files = std::map<QByteArray, QByteArray>; // file name → its bytes

quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// The bytes of a ROM file: size bytes from a seed, so that files of the same size differ.
QByteArray romBytes(char seed, int size = 64)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed * 31 + i * 7);
    return bytes;
}

void writeZip(const QString &path, const Files &files, const char *password = nullptr)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    for (const auto &[name, bytes] : files) {
        // libzip reads the data at the close: the map keeps it alive until then.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0);
        if (password) {
            ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

RomFile need(const char *name, const QByteArray &bytes, const char *merge = "")
{
    RomFile r;
    r.name = name;
    r.merge = merge;
    r.size = bytes.size();
    r.crc = crcOf(bytes);
    r.hasCrc = true;
    return r;
}

GameInfo game(const QString &name, std::vector<RomFile> roms, const QString &romOf = QString())
{
    GameInfo g;
    g.name = name;
    g.romOf = romOf;
    g.cloneOf = romOf;
    g.roms = std::move(roms);
    return g;
}

class RomCheck : public ::testing::Test {
protected:
    void SetUp() override { dir.mkdir(u"ROMS"_s); }
    QString roms(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? dir.host(u"ROMS"_s) : dir.host(u"ROMS/"_s + relative);
    }

    test::TempDosDir dir;
    const QByteArray a = romBytes('a');
    const QByteArray b = romBytes('b');
    const QByteArray c = romBytes('c');
    const QByteArray bios = romBytes('z', 128);
};

} // namespace

// Every way the emulator finds (or does not find) a set's files, in one ROMS folder; sets after a
// damaged archive are checked all the same.
TEST_F(RomCheck, FindsFilesTheWayTheEmulatorDoes)
{
    const QByteArray otherA = romBytes('x');
    RomFile noDump;
    noDump.name = "nodump.bin";
    noDump.size = 64;
    noDump.noDump = true;

    writeZip(roms(u"notzip.zip"_s), {});
    QFile::resize(roms(u"notzip.zip"_s), 0);
    dir.write(u"ROMS/notzip.zip"_s, "This is not an archive at all, but text.");
    writeZip(roms(u"cut.zip"_s), {{"a.bin", romBytes('a', 4000)}});
    QFile::resize(roms(u"cut.zip"_s), QFileInfo(roms(u"cut.zip"_s)).size() / 2);
    writeZip(roms(u"byname.zip"_s), {{"a.bin", a}, {"b.bin", b}});
    writeZip(roms(u"CaseFold.ZIP"_s), {{"SUB/A.BIN", a}});
    writeZip(roms(u"bycrc.zip"_s), {{"renamed.bin", a}, {"b.bin", b}});
    writeZip(roms(u"wrong.zip"_s), {{"a.bin", otherA}, {"b.bin", b.left(10)}});
    writeZip(roms(u"onemissing.zip"_s), {{"a.bin", a}});
    writeZip(roms(u"empty.zip"_s), {});
    writeZip(roms(u"parent.zip"_s), {{"a.bin", a}, {"b.bin", b}});
    writeZip(roms(u"cloneown.zip"_s), {{"c.bin", c}});
    writeZip(roms(u"bios.zip"_s), {{"bios.rom", bios}});
    writeZip(roms(u"biosparent.zip"_s), {{"a.bin", a}});
    writeZip(roms(u"biosgame.zip"_s), {{"c.bin", c}});
    writeZip(roms(u"nobiosgame.zip"_s), {{"c.bin", c}});
    dir.write(u"ROMS/FolderSet/A.BIN"_s, a);
    dir.write(u"ROMS/FolderSet/b.bin"_s, b);
    dir.write(u"ROMS/badfolder/a.bin"_s, otherA);
    writeZip(roms(u"nodumps.zip"_s), {{"a.bin", a}});

    const std::vector<GameInfo> games = {
        game(u"notzip"_s, {need("a.bin", a)}),
        game(u"cut"_s, {need("a.bin", romBytes('a', 4000))}),
        game(u"byname"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"casefold"_s, {need("a.bin", a)}),
        game(u"bycrc"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"wrong"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"onemissing"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"absent"_s, {need("a.bin", a)}),
        game(u"empty"_s, {need("a.bin", a)}),
        game(u"parent"_s, {need("a.bin", a), need("b.bin", b)}),
        // A clone whose files are all in its parent's archive, and it has none of its own.
        game(u"clonemerged"_s, {need("a.bin", a, "a.bin"), need("b.bin", b, "b.bin")}, u"parent"_s),
        // A clone with a file of its own, and one under another name in the parent's archive.
        game(u"cloneown"_s, {need("c.bin", c), need("clone_b.bin", b, "b.bin")}, u"parent"_s),
        // A clone whose own file is nowhere: only what it shares with its parent is present.
        game(u"cloneonlyshared"_s, {need("c.bin", c), need("a.bin", a, "a.bin")}, u"parent"_s),
        game(u"bios"_s, {need("bios.rom", bios)}),
        game(u"biosparent"_s, {need("a.bin", a), need("bios.rom", bios, "bios.rom")}, u"bios"_s),
        // Game → parent → BIOS: the BIOS file is found two links away.
        game(u"biosgame"_s, {need("c.bin", c), need("a.bin", a, "a.bin"), need("bios.rom", bios, "bios.rom")},
             u"biosparent"_s),
        game(u"nobiosgame"_s, {need("c.bin", c), need("bios.rom", bios, "bios.rom")}, u"nobios"_s),
        game(u"folderset"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"badfolder"_s, {need("a.bin", a)}),
        game(u"nodumps"_s, {need("a.bin", a), noDump}),
        game(u"loopa"_s, {need("a.bin", a)}, u"loopb"_s),
        game(u"loopb"_s, {need("a.bin", a)}, u"loopa"_s),
        game(u"nofiles"_s, {}),
    };
    const CheckRun run = checkRoms(games, roms());
    EXPECT_FALSE(run.cancelled);
    const QHash<QString, SetCheck> &r = run.state.results;
    ASSERT_EQ(r.size(), qsizetype(games.size()));

    struct Expect {
        QString set;
        RomStatus status;
        QStringList lines;
        // Bad, and the emulator runs it with a warning: every file there, a size or CRC wrong.
        bool warns = false;
    };
    const Expect expected[] = {
        {u"notzip"_s,
         RomStatus::Bad,
         {u"a.bin: not found"_s, u"notzip.zip: the archive cannot be read (Not a zip archive)"_s}},
        {u"byname"_s, RomStatus::Good, {}},
        {u"casefold"_s, RomStatus::Good, {}},
        {u"bycrc"_s, RomStatus::Good, {}},
        {u"wrong"_s,
         RomStatus::Bad,
         {u"a.bin: wrong CRC (expected: %1 found: %2)"_s.arg(crcOf(a), 8, 16, QChar(u'0'))
              .arg(crcOf(otherA), 8, 16, QChar(u'0')),
          // Its first ten bytes: the archive's CRC differs too, and is named beside the size.
          u"b.bin: wrong size (expected: 64 found: 10)"_s,
          u"b.bin: wrong CRC (expected: %1 found: %2)"_s.arg(crcOf(b), 8, 16, QChar(u'0'))
              .arg(crcOf(b.left(10)), 8, 16, QChar(u'0'))},
         true},
        {u"onemissing"_s, RomStatus::Bad, {u"b.bin: not found"_s}},
        {u"absent"_s, RomStatus::Missing, {}},
        {u"empty"_s, RomStatus::Missing, {}},
        {u"parent"_s, RomStatus::Good, {}},
        {u"clonemerged"_s, RomStatus::Good, {}},
        {u"cloneown"_s, RomStatus::Good, {}},
        {u"cloneonlyshared"_s, RomStatus::Missing, {}},
        {u"bios"_s, RomStatus::Good, {}},
        {u"biosparent"_s, RomStatus::Good, {}},
        {u"biosgame"_s, RomStatus::Good, {}},
        {u"nobiosgame"_s, RomStatus::Bad, {u"bios.rom: not found"_s}},
        {u"folderset"_s, RomStatus::Good, {}},
        {u"badfolder"_s,
         RomStatus::Bad,
         {u"a.bin: wrong CRC (expected: %1 found: %2)"_s.arg(crcOf(a), 8, 16, QChar(u'0'))
              .arg(crcOf(otherA), 8, 16, QChar(u'0'))},
         true},
        {u"nodumps"_s, RomStatus::Good, {}},
        {u"loopa"_s, RomStatus::Missing, {}},
        {u"nofiles"_s, RomStatus::Good, {}},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.set.toStdString());
        ASSERT_TRUE(r.contains(e.set));
        EXPECT_EQ(statusWord(r[e.set].status), statusWord(e.status));
        EXPECT_EQ(problemLines(r[e.set]), e.lines);
        EXPECT_EQ(runsWithWarnings(r[e.set]), e.warns);
        EXPECT_EQ(emulatorRuns(r[e.set]), e.status == RomStatus::Good || e.warns);
        if (e.status == RomStatus::Bad)
            EXPECT_EQ(verdictWord(r[e.set]), e.warns ? u"Bad (runs with warnings)"_s : u"Bad (cannot run)"_s);
        else
            EXPECT_EQ(verdictWord(r[e.set]), statusWord(e.status));
    }
    // A truncated archive: Bad, saying which archive; libzip's words for why may vary. The
    // emulator cannot read its files: it cannot run the set.
    EXPECT_EQ(r[u"cut"_s].status, RomStatus::Bad);
    EXPECT_FALSE(runsWithWarnings(r[u"cut"_s]));
    ASSERT_EQ(r[u"cut"_s].damaged.size(), 1);
    EXPECT_TRUE(r[u"cut"_s].damaged[0].startsWith(u"cut.zip: the archive cannot be read"_s));
}

TEST_F(RomCheck, EncryptedAndAbsurdArchivesAreBad)
{
    writeZip(roms(u"secret.zip"_s), {{"a.bin", a}}, "password");
    // An archive whose directory claims a file far larger than the archive.
    writeZip(roms(u"absurd.zip"_s), {{"a.bin", a}});
    QByteArray bytes = dir.read(u"ROMS/absurd.zip"_s);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[central + 20 + i] = '\xF0'; // compressed size
        bytes[central + 24 + i] = '\xF0'; // uncompressed size
    }
    dir.write(u"ROMS/absurd.zip"_s, bytes);
    writeZip(roms(u"fine.zip"_s), {{"a.bin", a}});

    const std::vector<GameInfo> games = {game(u"secret"_s, {need("a.bin", a)}), game(u"absurd"_s, {need("a.bin", a)}),
                                         game(u"fine"_s, {need("a.bin", a)})};
    const CheckRun run = checkRoms(games, roms());
    for (const QString &set : {u"secret"_s, u"absurd"_s}) {
        SCOPED_TRACE(set.toStdString());
        EXPECT_EQ(run.state.results[set].status, RomStatus::Bad);
        ASSERT_FALSE(run.state.results[set].damaged.isEmpty());
        EXPECT_TRUE(run.state.results[set].damaged[0].startsWith(set + u".zip: "_s));
    }
    EXPECT_EQ(run.state.results[u"secret"_s].damaged[0], u"secret.zip: the archive cannot be read (encrypted)"_s);
    EXPECT_EQ(run.state.results[u"fine"_s].status, RomStatus::Good);
}

// A later check reads only what changed: an archive replaced, a parent's archive that a clone
// needs, a set folder's file rewritten, an archive removed.
TEST_F(RomCheck, RecheckReadsOnlyWhatChanged)
{
    writeZip(roms(u"parent.zip"_s), {{"a.bin", a}, {"b.bin", b}});
    writeZip(roms(u"other.zip"_s), {{"c.bin", c}});
    dir.write(u"ROMS/folder/c.bin"_s, c);
    const std::vector<GameInfo> games = {
        game(u"parent"_s, {need("a.bin", a), need("b.bin", b)}),
        game(u"clone"_s, {need("a.bin", a, "a.bin")}, u"parent"_s),
        game(u"other"_s, {need("c.bin", c)}),
        game(u"folder"_s, {need("c.bin", c)}),
        game(u"absent"_s, {need("c.bin", c)}),
    };
    const CheckRun first = checkRoms(games, roms());
    EXPECT_EQ(first.setsChecked, 5);
    EXPECT_EQ(first.archivesRead, 3);

    const CheckRun same = checkRoms(games, roms(), first.state);
    EXPECT_EQ(same.setsChecked, 0);
    EXPECT_EQ(same.archivesRead, 0);
    EXPECT_EQ(same.state.results, first.state.results);

    writeZip(roms(u"parent.zip"_s), {{"b.bin", b}}); // a.bin gone
    const CheckRun parentChanged = checkRoms(games, roms(), same.state);
    EXPECT_EQ(parentChanged.setsChecked, 2); // the parent and its clone
    EXPECT_EQ(parentChanged.archivesRead, 1);
    EXPECT_EQ(parentChanged.state.results[u"parent"_s].status, RomStatus::Bad);
    EXPECT_EQ(parentChanged.state.results[u"clone"_s].status, RomStatus::Missing);
    EXPECT_EQ(parentChanged.state.results[u"other"_s].status, RomStatus::Good);

    dir.write(u"ROMS/folder/c.bin"_s, a + a); // another size
    QFile::remove(roms(u"other.zip"_s));
    const CheckRun more = checkRoms(games, roms(), parentChanged.state);
    EXPECT_EQ(more.setsChecked, 2);
    EXPECT_EQ(more.state.results[u"folder"_s].status, RomStatus::Bad);
    EXPECT_EQ(more.state.results[u"other"_s].status, RomStatus::Missing);
    EXPECT_EQ(more.state.results[u"parent"_s], parentChanged.state.results[u"parent"_s]);
}

// A check stopped half-way keeps what it did; the next one does the rest and ends where a whole
// check would, also when an archive changed in between.
TEST_F(RomCheck, CancelledCheckIsFinishedByTheNext)
{
    std::vector<GameInfo> games;
    for (int i = 0; i < 300; ++i) {
        const QString set = u"set%1"_s.arg(i);
        writeZip(roms(set + u".zip"_s), {{"a.bin", i % 3 ? a : b}});
        games.push_back(game(set, {need("a.bin", a)}));
    }
    const CheckRun whole = checkRoms(games, roms());

    std::atomic<bool> cancel = false;
    std::vector<qsizetype> reported;
    CheckControl control;
    control.cancelled = [&] { return cancel.load(); };
    control.progress = [&](qsizetype done, qsizetype total) {
        EXPECT_EQ(total, 300);
        reported.push_back(done);
        if (done >= 128)
            cancel = true;
    };
    const CheckRun part = checkRoms(games, roms(), {}, control);
    EXPECT_TRUE(part.cancelled);
    EXPECT_EQ(part.setsChecked, 128);
    EXPECT_EQ(part.state.results.size(), 128);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

    const CheckRun rest = checkRoms(games, roms(), part.state);
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(rest.setsChecked, 300 - 128);
    EXPECT_EQ(rest.state.results, whole.state.results);

    // Stopped again after an archive not reached changed: that set is checked at the next go, not
    // kept as it was.
    cancel = false;
    writeZip(roms(u"set200.zip"_s), {{"a.bin", b}}); // was Good
    const CheckRun again = checkRoms(games, roms(), rest.state, control);
    EXPECT_TRUE(again.cancelled);
    const CheckRun finished = checkRoms(games, roms(), again.state);
    EXPECT_EQ(finished.setsChecked, 1);
    EXPECT_EQ(finished.state.results[u"set200"_s].status, RomStatus::Bad);
    EXPECT_EQ(finished.state.results[u"set202"_s].status, RomStatus::Good);
}

// Each kind of change a player makes in ROMS between two checks: the later check looks again at
// exactly the sets the change touches (with those that reach it along romOf) and ends where a
// check from nothing ends. Archives and folders may be links to places outside ROMS.
TEST_F(RomCheck, RecheckFollowsEveryKindOfChange)
{
    qint64 clock = 1'700'000'000;
    // A modification time of its own for each change, also where the bytes stay the same.
    const auto later = [&clock](const QString &path) {
        const struct timespec times[2] = {{clock, 0}, {clock, 0}};
        clock += 100;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
    };
    const QByteArray otherA = romBytes('x');
    dir.mkdir(u"elsewhere"_s);
    writeZip(roms(u"bios.zip"_s), {{"bios.rom", bios}});
    writeZip(roms(u"parent.zip"_s), {{"a.bin", a}});
    writeZip(roms(u"clone.zip"_s), {{"c.bin", c}});
    writeZip(roms(u"other.zip"_s), {{"b.bin", b}});
    dir.write(u"ROMS/folder/b.bin"_s, b);
    writeZip(dir.host(u"elsewhere/linked.zip"_s), {{"a.bin", a}});
    ASSERT_TRUE(QFile::link(dir.host(u"elsewhere/linked.zip"_s), roms(u"linked.zip"_s)));
    dir.write(u"elsewhere/linkdir/a.bin"_s, a);
    ASSERT_TRUE(QFile::link(dir.host(u"elsewhere/linkdir"_s), roms(u"linkdir"_s)));
    ASSERT_TRUE(QFile::link(dir.host(u"elsewhere/nothing.zip"_s), roms(u"broken.zip"_s)));
    writeZip(roms(u"Dup.zip"_s), {{"a.bin", a}});
    for (const QString &file : QDir(roms()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        later(roms(file));

    const std::vector<GameInfo> games = {
        game(u"bios"_s, {need("bios.rom", bios)}),
        game(u"parent"_s, {need("a.bin", a), need("bios.rom", bios, "bios.rom")}, u"bios"_s),
        game(u"clone"_s, {need("c.bin", c), need("a.bin", a, "a.bin"), need("bios.rom", bios, "bios.rom")},
             u"parent"_s),
        game(u"other"_s, {need("b.bin", b)}),
        game(u"folder"_s, {need("b.bin", b)}),
        game(u"linked"_s, {need("a.bin", a)}),
        game(u"linkdir"_s, {need("a.bin", a)}),
        game(u"broken"_s, {need("a.bin", a)}),
        game(u"dup"_s, {need("a.bin", a)}),
        game(u"absent"_s, {need("c.bin", c)}),
    };
    struct Step {
        const char *change;
        std::function<void()> make;
        qsizetype checked;
        std::vector<std::pair<QString, RomStatus>> expected;
    };
    const Step steps[] = {
        {"nothing",
         [] {},
         0,
         {{u"clone"_s, RomStatus::Good},
          {u"linked"_s, RomStatus::Good},
          {u"linkdir"_s, RomStatus::Good},
          {u"broken"_s, RomStatus::Missing},
          {u"dup"_s, RomStatus::Good}}},
        {"the parent's archive touched, its bytes the same",
         [&] { later(roms(u"parent.zip"_s)); },
         2,
         {{u"parent"_s, RomStatus::Good}, {u"clone"_s, RomStatus::Good}}},
        {"the BIOS archive holding another file",
         [&] {
             writeZip(roms(u"bios.zip"_s), {{"other.rom", c}});
             later(roms(u"bios.zip"_s));
         },
         3,
         {{u"bios"_s, RomStatus::Missing}, {u"parent"_s, RomStatus::Bad}, {u"clone"_s, RomStatus::Bad}}},
        {"a folder's file rewritten with other bytes of the same size",
         [&] {
             dir.write(u"ROMS/folder/b.bin"_s, otherA);
             later(roms(u"folder/b.bin"_s));
         },
         1,
         {{u"folder"_s, RomStatus::Bad}}},
        {"an archive replaced by a folder of its name",
         [&] {
             QFile::remove(roms(u"other.zip"_s));
             dir.write(u"ROMS/other.zip/b.bin"_s, b);
         },
         1,
         {{u"other"_s, RomStatus::Missing}}},
        {"a linked archive's target rewritten",
         [&] {
             writeZip(dir.host(u"elsewhere/linked.zip"_s), {{"a.bin", otherA}});
             later(dir.host(u"elsewhere/linked.zip"_s));
         },
         1,
         {{u"linked"_s, RomStatus::Bad}}},
        {"a file added to a linked folder",
         [&] {
             dir.write(u"elsewhere/linkdir/more.bin"_s, c);
             later(dir.host(u"elsewhere/linkdir/more.bin"_s));
         },
         1,
         {{u"linkdir"_s, RomStatus::Good}}},
        {"an archive whose name is in small letters beside one in capitals",
         [&] {
             writeZip(roms(u"dup.zip"_s), {{"a.bin", otherA}});
             later(roms(u"dup.zip"_s));
         },
         1,
         {{u"dup"_s, RomStatus::Bad}}},
        {"the one in small letters gone", [&] { QFile::remove(roms(u"dup.zip"_s)); }, 1, {{u"dup"_s, RomStatus::Good}}},
        {"an archive appeared",
         [&] {
             writeZip(roms(u"absent.zip"_s), {{"c.bin", c}});
             later(roms(u"absent.zip"_s));
         },
         1,
         {{u"absent"_s, RomStatus::Good}}},
        {"a link's target gone",
         [&] { QFile::remove(dir.host(u"elsewhere/linked.zip"_s)); },
         1,
         {{u"linked"_s, RomStatus::Missing}}},
    };
    CheckState state = checkRoms(games, roms()).state;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        CheckRun run = checkRoms(games, roms(), std::move(state));
        EXPECT_EQ(run.setsChecked, step.checked);
        for (const auto &[set, status] : step.expected)
            EXPECT_EQ(statusWord(run.state.results.value(set).status), statusWord(status)) << set.toStdString();
        EXPECT_EQ(run.state.results, checkRoms(games, roms()).state.results);
        state = std::move(run.state);
    }
}

// A set folder's file or an archive replaced by a pipe while the check runs (after ROMS and the
// folder were listed): refused without waiting, and the set is Bad, not a check that never ends.
TEST_F(RomCheck, AFileReplacedByAPipeDuringTheCheckIsNeverWaitedOn)
{
    dir.write(u"ROMS/p/p.bin"_s, a);
    writeZip(roms(u"q.zip"_s), {{"a.bin", a}});
    // The clone looks into its parent's folder first (the folder is listed then) but reads no
    // CRC there: the file's size is not the one it needs.
    RomFile otherSize = need("p.bin", a);
    otherSize.size += 1;
    std::vector<GameInfo> games{game(u"clone"_s, {otherSize}, u"p"_s)};
    while (games.size() < 64) // the progress is told every 64 sets: the pipes come before the 65th
        games.push_back(game(u"filler%1"_s.arg(games.size()), {}));
    games.push_back(game(u"p"_s, {need("p.bin", a)}));
    games.push_back(game(u"q"_s, {need("a.bin", a)}));

    std::vector<std::unique_ptr<test::PrivateFifo>> pipes;
    CheckControl control;
    control.progress = [&](qsizetype done, qsizetype) {
        if (done != 64)
            return;
        for (const QString &file : {u"p/p.bin"_s, u"q.zip"_s}) {
            QFile::remove(roms(file));
            pipes.push_back(std::make_unique<test::PrivateFifo>(roms(file)));
        }
    };
    const CheckRun run = checkRoms(games, roms(), {}, control);
    ASSERT_EQ(pipes.size(), 2u);
    for (const auto &pipe : pipes) {
        EXPECT_TRUE(pipe->made());
        EXPECT_EQ(pipe->blockedReaders(), 0) << "the check waited on a pipe";
    }
    EXPECT_EQ(run.state.results[u"p"_s].status, RomStatus::Bad);
    EXPECT_EQ(run.state.results[u"p"_s].damaged, QStringList{u"p.bin: cannot be read"_s});
    EXPECT_EQ(run.state.results[u"q"_s].status, RomStatus::Bad);
    ASSERT_EQ(run.state.results[u"q"_s].damaged.size(), 1);
    EXPECT_TRUE(run.state.results[u"q"_s].damaged[0].startsWith(u"q.zip: the archive cannot be read (it is a pipe"_s))
        << run.state.results[u"q"_s].damaged[0].toStdString();
}

namespace {

// Reads the disk as an ordinary user would while it lives. Root passes every permission: on this
// thread it reads as the user "nobody" instead (the file-system identity is the thread's own).
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            m_changed = true;
        }
    }
    ~AsOrdinaryUser()
    {
        if (m_changed)
            ::setfsuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_changed = false;
};

} // namespace

// A set folder that is there but cannot be read is not a missing set: its files are unknown.
TEST_F(RomCheck, ASetFolderThatCannotBeReadIsBadNotMissing)
{
    dir.write(u"ROMS/locked/a.bin"_s, a);
    writeZip(roms(u"open.zip"_s), {{"a.bin", a}});
    // Others may enter the test's folder; only the set folder is closed to them.
    for (const QString &path : {dir.host(), roms(), roms(u"open.zip"_s)})
        ::chmod(QFile::encodeName(path).constData(), 0755);
    ::chmod(QFile::encodeName(roms(u"locked"_s)).constData(), 0);
    const std::vector<GameInfo> games{game(u"locked"_s, {need("a.bin", a)}), game(u"open"_s, {need("a.bin", a)})};
    CheckRun run;
    {
        const AsOrdinaryUser user;
        const int probe = ::open(QFile::encodeName(roms(u"locked"_s)).constData(), O_RDONLY | O_DIRECTORY);
        if (probe >= 0) {
            ::close(probe);
            ::chmod(QFile::encodeName(roms(u"locked"_s)).constData(), 0755);
            GTEST_SKIP() << "a folder cannot be made unreadable here";
        }
        run = checkRoms(games, roms());
    }
    ::chmod(QFile::encodeName(roms(u"locked"_s)).constData(), 0755);
    EXPECT_EQ(run.state.results[u"locked"_s].status, RomStatus::Bad);
    ASSERT_EQ(run.state.results[u"locked"_s].damaged.size(), 1);
    EXPECT_TRUE(run.state.results[u"locked"_s].damaged[0].startsWith(u"locked\\: cannot be read ("_s))
        << run.state.results[u"locked"_s].damaged[0].toStdString();
    EXPECT_EQ(run.state.results[u"open"_s].status, RomStatus::Good);

    // Once it can be read, the next check looks at it again.
    const CheckRun again = checkRoms(games, roms(), run.state);
    EXPECT_EQ(again.state.results[u"locked"_s].status, RomStatus::Good);
}

// Two builds whose ROMS is the same folder (reached by two paths here): the second build's check
// reads no archive the first one read, finds by its own information, and reads again an archive
// that changed in between.
TEST_F(RomCheck, BuildsSharingRomsReadEachArchiveOnce)
{
    writeZip(roms(u"pacman.zip"_s), {{"a.bin", a}, {"b.bin", b}});
    writeZip(roms(u"galaga.zip"_s), {{"c.bin", c}});
    writeZip(roms(u"broken.zip"_s), {});
    QFile broken(roms(u"broken.zip"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not an archive");
    broken.close();
    ASSERT_TRUE(QFile::link(roms(), dir.host(u"SHARED"_s)));
    const std::vector<GameInfo> older{game(u"pacman"_s, {need("a.bin", a), need("b.bin", b)}),
                                      game(u"galaga"_s, {need("c.bin", b)}), game(u"broken"_s, {need("a.bin", a)})};
    const std::vector<GameInfo> newer{game(u"pacman"_s, {need("a.bin", a), need("b.bin", c)}),
                                      game(u"galaga"_s, {need("c.bin", c)}), game(u"broken"_s, {need("a.bin", a)})};
    ArchiveDirectories shared;
    CheckControl control;
    control.shared = &shared;
    const CheckRun first = checkRoms(older, roms(), {}, control);
    EXPECT_EQ(first.archivesRead, 3);
    const CheckRun second = checkRoms(newer, dir.host(u"SHARED"_s), {}, control);
    EXPECT_EQ(second.archivesRead, 0);
    const CheckRun alone = checkRoms(newer, roms());
    EXPECT_EQ(second.state.results, alone.state.results) << "what is shared is what a read finds";
    EXPECT_EQ(first.state.results.value(u"pacman"_s).status, RomStatus::Good);
    EXPECT_EQ(second.state.results.value(u"pacman"_s).status, RomStatus::Bad);
    EXPECT_EQ(second.state.results.value(u"galaga"_s).status, RomStatus::Good);
    EXPECT_EQ(second.state.results.value(u"broken"_s).status, RomStatus::Bad);

    writeZip(roms(u"galaga.zip"_s), {{"c.bin", c}, {"d.bin", a}});
    const CheckRun third = checkRoms(older, roms(), {}, control);
    EXPECT_EQ(third.archivesRead, 1) << "the archive that changed";
}
