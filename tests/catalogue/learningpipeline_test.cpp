// Learning the games, as the core runs it without a window: the information a rebuild left read,
// stored and checked; a later start finding it all in the cache; two builds in turn; a file that
// cannot be read, said once; and a later learning taking the place of an earlier one.

#include "catalogue/databasethread.h"
#include "catalogue/learningpipeline.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

QByteArray romBytes(const QString &set)
{
    return (u"the one file of "_s + set).toLatin1().repeated(8);
}

// Everything the pipeline said, in order, and what its results were.
struct Heard {
    QStringList said; // "information <emulator's folder> <sets>", "results …", "recalled …", …
    std::map<QString, QHash<QString, SetCheck>> results; // the last results, by emulator
    std::map<QString, LearntInformation> information;
    QStringList failures;
    qsizetype lastDone = -1;
    qsizetype lastTotal = -1;
};

class LearningPipelineTest : public ::testing::Test {
protected:
    // An emulator folder of the test: "<name>/MAME.EXE" with its ROMS.
    LearningTarget build(const QString &name)
    {
        emu.write(name + u"/MAME.EXE"_s, "MZ");
        emu.mkdir(name + u"/ROMS"_s);
        return LearningTarget{emu.host(name + u"/MAME.EXE"_s), emu.host(name + u"/QZFINFO.TXT"_s),
                              emu.host(name + u"/QZFCLONE.TXT"_s), emu.host(name + u"/ROMS"_s),
                              emu.host(name + u"/QZFHELP.TXT"_s)};
    }
    // The information of these sets, each with one file, as the emulator writes it; and the
    // files in ROMS, as folders: each set in `present` with the right bytes, each in `wrong`
    // with others.
    void writeInformation(const QString &file, const QStringList &sets, quint32 crcChange = 0) const
    {
        QByteArray info;
        for (const QString &set : sets) {
            info += "game (\r\n\tname " + set.toLatin1() + "\r\n\tdescription \"Game " + set.toLatin1() +
                    "\"\r\n\tyear 1981\r\n\trom ( name " + set.toLatin1() + ".bin size " +
                    QByteArray::number(romBytes(set).size()) + " crc " +
                    QByteArray::number(crcOf(romBytes(set)) ^ crcChange, 16).rightJustified(8, '0') + " )\r\n)\r\n\r\n";
        }
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(info);
    }
    static void writeRom(const LearningTarget &target, const QString &set, const QByteArray &bytes)
    {
        QDir().mkpath(target.romsFolder + u'/' + set);
        QFile out(target.romsFolder + u'/' + set + u'/' + set + u".bin"_s);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // What the pipeline says is heard from now on.
    void listen(LearningPipeline &pipeline)
    {
        // The emulator's folder, as the test named it.
        const auto folder = [](const QString &emulator) -> QString { return emulator.section(u'/', -2, -2); };
        QObject::connect(&pipeline, &LearningPipeline::informationRead,
                         [this, folder](const QString &emulator, const LearntInformation &learnt) {
                             QStringList sets = learnt.details.keys();
                             sets.sort();
                             heard.said << u"information "_s + folder(emulator) + u' ' + sets.join(u',');
                             heard.information[emulator] = learnt;
                         });
        QObject::connect(&pipeline, &LearningPipeline::checkResults,
                         [this, folder](const QString &emulator, const QHash<QString, SetCheck> &results) {
                             QStringList sets = results.keys();
                             sets.sort();
                             heard.said << u"results "_s + folder(emulator) + u' ' + sets.join(u',');
                             heard.results[emulator] = results;
                         });
        QObject::connect(&pipeline, &LearningPipeline::recalled,
                         [this, folder](const QString &emulator) { heard.said << u"recalled "_s + folder(emulator); });
        QObject::connect(&pipeline, &LearningPipeline::learnt,
                         [this, folder](const QString &emulator, const QString &) {
                             heard.said << u"learnt "_s + folder(emulator);
                         });
        QObject::connect(&pipeline, &LearningPipeline::progress, [this](qsizetype done, qsizetype total) {
            heard.lastDone = done;
            heard.lastTotal = total;
        });
        QObject::connect(&pipeline, &LearningPipeline::failed, [this](const QString &text) {
            heard.failures << text;
            heard.said << u"failed"_s;
        });
        QObject::connect(&pipeline, &LearningPipeline::checked, [this] { heard.said << u"checked"_s; });
        QObject::connect(&pipeline, &LearningPipeline::ended, [this] { heard.said << u"ended"_s; });
    }

    // Runs the events until the pipeline has no run under way and no reading to hand back (or a
    // while has passed); false then.
    bool runUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        tick.start(5);
        QTimer bound;
        bound.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&bound, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        bound.start(20'000);
        loop.exec();
        return !timedOut;
    }
    bool runUntilSaid(const QString &words, qsizetype times = 1)
    {
        return runUntil([&] { return heard.said.count(words) >= times; });
    }

    // What the cache holds of an emulator, asked on the database's thread (the test's thread
    // waits).
    CheckState storedCheck(const QString &emulator)
    {
        CacheStore *cache = database->cache();
        CheckState state;
        QMetaObject::invokeMethod(
            cache, [cache, key = EmulatorKey::of(emulator)] { return cache->loadCheck(key); },
            Qt::BlockingQueuedConnection, &state);
        return state;
    }
    std::shared_ptr<const StoredInfo> storedInfo(const QString &emulator)
    {
        CacheStore *cache = database->cache();
        std::shared_ptr<const StoredInfo> info;
        QMetaObject::invokeMethod(
            cache, [cache, key = EmulatorKey::of(emulator)] { return cache->loadInformation(key); },
            Qt::BlockingQueuedConnection, &info);
        return info;
    }

    // A start of Kivrel: another database thread and pipeline on the same folder.
    void restart()
    {
        pipeline.reset();
        database.reset();
        heard = Heard();
        database = std::make_unique<DatabaseThread>(data.path());
        pipeline = std::make_unique<LearningPipeline>([this]() -> DatabaseThread & { return *database; });
        listen(*pipeline);
    }

    void SetUp() override { restart(); }

    int argc = 1;
    char name[20] = "learningpipeline";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    TempDosDir emu;
    QTemporaryDir data;
    Heard heard;
    std::unique_ptr<DatabaseThread> database;
    std::unique_ptr<LearningPipeline> pipeline;
};

RomStatus statusIn(const QHash<QString, SetCheck> &results, const QString &set)
{
    return results.value(set, SetCheck{RomStatus::Missing, {}, {u"no result"_s}}).status;
}

} // namespace

// After a rebuild: the file read, its details handed on, stored in the cache, every set checked
// against ROMS and the check stored; the run ends once, saying it checked.
TEST_F(LearningPipelineTest, AFreshInformationFileIsReadStoredAndChecked)
{
    const LearningTarget mame = build(u"mame"_s);
    writeInformation(mame.infoFile, {u"good"_s, u"bad"_s, u"missing"_s});
    writeRom(mame, u"good"_s, romBytes(u"good"_s));
    writeRom(mame, u"bad"_s, romBytes(u"other"_s).left(romBytes(u"bad"_s).size()));

    pipeline->learn(mame);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    EXPECT_EQ(heard.said, QStringList({u"information mame bad,good,missing"_s, u"learnt mame"_s,
                                       u"results mame bad,good,missing"_s, u"checked"_s, u"ended"_s}));
    EXPECT_TRUE(heard.failures.isEmpty());
    EXPECT_FALSE(pipeline->isRunning());
    const LearntInformation &learnt = heard.information[mame.emulator];
    EXPECT_TRUE(learnt.checkPossible);
    EXPECT_EQ(learnt.details.value(u"good"_s).description, u"Game good"_s);
    EXPECT_EQ(learnt.details.value(u"good"_s).year, u"1981"_s);
    EXPECT_TRUE(learnt.details.value(u"good"_s).roms.empty()) << "the details carry no ROM files";
    const QHash<QString, SetCheck> &results = heard.results[mame.emulator];
    EXPECT_EQ(statusIn(results, u"good"_s), RomStatus::Good);
    EXPECT_EQ(statusIn(results, u"bad"_s), RomStatus::Bad);
    EXPECT_EQ(statusIn(results, u"missing"_s), RomStatus::Missing);
    EXPECT_EQ(heard.lastDone, 3);
    EXPECT_EQ(heard.lastTotal, 3);

    // Stored before the run ended.
    const std::shared_ptr<const StoredInfo> info = storedInfo(mame.emulator);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->listing.games.size(), 3u);
    EXPECT_EQ(info->listing.games.front().roms.size(), 1u) << "the cache keeps the ROM files for the next check";
    EXPECT_EQ(storedCheck(mame.emulator).results, results);
}

// The next start: what the cache holds is handed on at once (the information's file is gone by
// then), and the check starts from the stored one: a set whose folder looks as it did is not read
// again, one whose folder changed is.
TEST_F(LearningPipelineTest, ASecondRunFindsTheCache)
{
    const LearningTarget mame = build(u"mame"_s);
    writeInformation(mame.infoFile, {u"kept"_s, u"changed"_s});
    writeRom(mame, u"kept"_s, romBytes(u"kept"_s));
    writeRom(mame, u"changed"_s, romBytes(u"changed"_s));
    pipeline->learn(mame);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    ASSERT_EQ(statusIn(heard.results[mame.emulator], u"kept"_s), RomStatus::Good);
    QFile::remove(mame.infoFile);

    // "kept" gets other bytes of the same size and time: only reading it would tell.
    const QByteArray keptPath = QFile::encodeName(mame.romsFolder + u"/kept/kept.bin"_s);
    struct stat before {};
    ASSERT_EQ(::stat(keptPath.constData(), &before), 0);
    QByteArray other = romBytes(u"kept"_s);
    other[0] = char(other[0] ^ 1);
    writeRom(mame, u"kept"_s, other);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, keptPath.constData(), times, 0), 0);
    // "changed" is made shorter: its folder's size tells.
    writeRom(mame, u"changed"_s, romBytes(u"changed"_s).left(8));

    restart();
    pipeline->recall({mame});
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    EXPECT_EQ(heard.said, QStringList({u"information mame changed,kept"_s, u"results mame changed,kept"_s,
                                       u"recalled mame"_s, u"results mame changed,kept"_s, u"checked"_s, u"ended"_s}));
    EXPECT_EQ(statusIn(heard.results[mame.emulator], u"kept"_s), RomStatus::Good)
        << "taken from the stored check, not read again";
    EXPECT_EQ(statusIn(heard.results[mame.emulator], u"changed"_s), RomStatus::Bad);
    EXPECT_EQ(statusIn(storedCheck(mame.emulator).results, u"changed"_s), RomStatus::Bad);
}

// Two builds, each learnt after its rebuild, then recalled together at a start: each build's
// information and results are its own and named by its emulator, in the builds' order, though
// both share one ROMS folder; the run says it checked once, at its end.
TEST_F(LearningPipelineTest, TwoBuildsAreLearntAndRecalledEachWithItsOwnResults)
{
    const LearningTarget older = build(u"old"_s);
    LearningTarget newer = build(u"new"_s);
    newer.romsFolder = older.romsFolder; // one collection of ROMs for both
    writeInformation(older.infoFile, {u"alpha"_s, u"beta"_s});
    writeInformation(newer.infoFile, {u"alpha"_s, u"gamma"_s}, 1); // the newer wants other dumps
    writeRom(older, u"alpha"_s, romBytes(u"alpha"_s));
    writeRom(older, u"beta"_s, romBytes(u"beta"_s));

    pipeline->learn(older);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    pipeline->learn(newer);
    ASSERT_TRUE(runUntilSaid(u"ended"_s, 2));
    EXPECT_EQ(statusIn(heard.results[older.emulator], u"alpha"_s), RomStatus::Good);
    EXPECT_EQ(statusIn(heard.results[newer.emulator], u"alpha"_s), RomStatus::Bad);
    EXPECT_EQ(statusIn(heard.results[newer.emulator], u"gamma"_s), RomStatus::Missing);

    restart();
    pipeline->recall({older, newer});
    EXPECT_TRUE(pipeline->isRunning());
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    EXPECT_EQ(heard.said,
              QStringList({u"information old alpha,beta"_s, u"results old alpha,beta"_s, u"recalled old"_s,
                           u"results old alpha,beta"_s, u"information new alpha,gamma"_s, u"results new alpha,gamma"_s,
                           u"recalled new"_s, u"results new alpha,gamma"_s, u"checked"_s, u"ended"_s}));
    EXPECT_EQ(statusIn(heard.results[older.emulator], u"beta"_s), RomStatus::Good);
    EXPECT_EQ(statusIn(heard.results[newer.emulator], u"alpha"_s), RomStatus::Bad);
}

// Information that cannot be read (a folder where the file should be): said once, nothing handed
// on, stored or checked; what the cache held stays.
TEST_F(LearningPipelineTest, InformationThatCannotBeReadIsSaidOnce)
{
    const LearningTarget mame = build(u"mame"_s);
    writeInformation(mame.infoFile, {u"alpha"_s});
    writeRom(mame, u"alpha"_s, romBytes(u"alpha"_s));
    pipeline->learn(mame);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    heard = Heard();

    QFile::remove(mame.infoFile);
    QDir().mkpath(mame.infoFile);
    pipeline->learn(mame);
    ASSERT_TRUE(runUntilSaid(u"learnt mame"_s));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.said, QStringList({u"failed"_s, u"learnt mame"_s}));
    ASSERT_EQ(heard.failures.size(), 1);
    EXPECT_TRUE(heard.failures.front().contains(u"QZFINFO.TXT"_s)) << heard.failures.front().toStdString();
    EXPECT_FALSE(pipeline->isRunning());
    const std::shared_ptr<const StoredInfo> info = storedInfo(mame.emulator);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->listing.games.size(), 1u);
    EXPECT_EQ(statusIn(storedCheck(mame.emulator).results, u"alpha"_s), RomStatus::Good);
}

// Two learnings of the same build, the second begun before the first's reading is in: what the
// first reading hands back is dropped (nothing of it is handed on or stored), and the second's
// information and results alone are known.
TEST_F(LearningPipelineTest, ALaterLearningSupersedesAnEarlierOne)
{
    const LearningTarget first = build(u"mame"_s);
    LearningTarget second = first;
    second.infoFile = emu.host(u"mame/SECOND.TXT"_s);
    writeInformation(first.infoFile, {u"old"_s});
    writeInformation(second.infoFile, {u"new"_s});
    writeRom(first, u"old"_s, romBytes(u"old"_s));
    writeRom(first, u"new"_s, romBytes(u"new"_s));

    pipeline->learn(first);
    pipeline->learn(second);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    ASSERT_TRUE(runUntil([this] { return !pipeline->isRunning(); }));
    EXPECT_EQ(heard.said, QStringList({u"information mame new"_s, u"learnt mame"_s, u"results mame new"_s, u"checked"_s,
                                       u"ended"_s}));
    const std::shared_ptr<const StoredInfo> info = storedInfo(first.emulator);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->listing.games.size(), 1u);
    EXPECT_EQ(info->listing.games.front().name, u"new"_s);
    EXPECT_EQ(storedCheck(first.emulator).results.keys(), QStringList({u"new"_s}));
}

// A recall begun while a learning's check runs takes its place: the learning's check is asked to
// stop, and what it hands back is dropped.
TEST_F(LearningPipelineTest, ARecallBegunWhileACheckRunsTakesItsPlace)
{
    const LearningTarget mame = build(u"mame"_s);
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << u"set%1"_s.arg(i, 4, 10, QChar(u'0'));
    writeInformation(mame.infoFile, many);
    for (const QString &set : many)
        writeRom(mame, set, romBytes(set));
    const LearningTarget other = build(u"other"_s);
    writeInformation(other.infoFile, {u"alone"_s});
    pipeline->learn(other);
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    heard = Heard();

    pipeline->learn(mame);
    ASSERT_TRUE(runUntil([this] { return heard.lastTotal == 2000; })) << "the check never began";
    pipeline->recall({other});
    ASSERT_TRUE(runUntilSaid(u"ended"_s));
    EXPECT_FALSE(heard.said.contains(u"results mame "_s + many.join(u',')));
    EXPECT_EQ(heard.said.filter(u"checked"_s).size(), 1);
    EXPECT_EQ(statusIn(heard.results[other.emulator], u"alone"_s), RomStatus::Missing);
}
