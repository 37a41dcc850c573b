// The output mirror's log: the emulator's exit code and its output, the ring put back in order,
// and logs that are not the mirror's or are damaged telling nothing they do not hold.

#include "platform/mirrorlog.h"
#include "platform/outputmirror.h"

#include "support/bounds.h"
#include "support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// A log as the mirror writes it: the header with its state, then the ring's bytes.
QByteArray log(int ended, int code, int wrapped, int place, const QByteArray &ring)
{
    QByteArray bytes = "KVMIRROR";
    bytes += char(ended);
    bytes += char(code);
    bytes += char(wrapped);
    bytes += char(0);
    bytes += char(place & 0xFF);
    bytes += char(place >> 8);
    bytes += "\r\n";
    return bytes + ring;
}

// A full ring whose output wrapped: "B..." was written last, from the start up to the place.
QByteArray fullRing(int place)
{
    return QByteArray(place, 'B') + QByteArray(int(kMirrorLogRingBytes) - place, 'A');
}

} // namespace

TEST(MirrorLogTest, TheExitCodeAndTheOutputInTheOrderWritten)
{
    struct Case {
        const char *name;
        QByteArray log;
        std::optional<int> code;
        QByteArray output;
        bool cut;
    };
    const QByteArray said = "game \"zzz\" not supported\r\n";
    const Case cases[] = {
        {"ended with 1", log(1, 1, 0, int(said.size()), said), 1, said, false},
        {"ended with 0", log(1, 0, 0, 5, "Hello"), 0, "Hello", false},
        {"code 255", log(1, 255, 0, 0, {}), 255, {}, false},
        {"still running or killed", log(0, 0, 0, 5, "Hello"), std::nullopt, "Hello", false},
        // Once wrapped, the bytes after the place are the older ones.
        {"wrapped", log(1, 1, 1, 100, fullRing(100)), 1,
         QByteArray(int(kMirrorLogRingBytes) - 100, 'A') + QByteArray(100, 'B'), true},
        {"wrapped at the start", log(1, 1, 1, 0, fullRing(0)), 1, fullRing(0), true},
        // Damage: what the header holds is kept, what is not there is not made up.
        {"a place beyond the ring", log(1, 3, 0, 0x8000, "Hello"), 3, {}, false},
        {"a place beyond the bytes", log(1, 3, 0, 200, "Hello"), 3, "Hello", false},
        {"bytes beyond the place", log(1, 3, 0, 2, "Hello"), 3, "He", false},
        {"a wrapped ring cut short", log(1, 4, 1, 300, "short"), 4, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EmulatorEnd end = readMirrorLog(c.log);
        EXPECT_EQ(end.exitCode, c.code);
        EXPECT_EQ(end.output, c.output);
        EXPECT_EQ(end.outputCut, c.cut);
    }
}

TEST(MirrorLogTest, ALogThatIsNotTheMirrorsTellsNothing)
{
    const QByteArray good = log(1, 1, 0, 5, "Hello");
    QByteArray otherMagic = good;
    otherMagic[0] = 'X';
    QByteArray noLineEnd = good;
    noLineEnd[15] = ' ';
    for (const QByteArray &bytes :
         {QByteArray(), good.left(15), otherMagic, noLineEnd, log(2, 1, 0, 5, "Hello"), log(1, 1, 7, 5, "Hello"),
          QByteArray("loading rom 0: gg1_1b.3p\r\nERROR: a log from before the mirror kept its header\r\n")}) {
        const EmulatorEnd end = readMirrorLog(bytes);
        EXPECT_EQ(end.exitCode, std::nullopt) << bytes.left(40).toStdString();
        EXPECT_TRUE(end.output.isEmpty());
    }
}

TEST(MirrorLogTest, TheFileIsReadBoundedWithoutWaitingAndNeverThroughALink)
{
    TempDosDir dir;
    const QByteArray said = "ERROR\r\n";
    dir.write(u"KVMIRROR.LOG"_s, log(1, 1, 0, int(said.size()), said));
    EXPECT_EQ(readMirrorLogFile(dir.host(u"KVMIRROR.LOG"_s)).exitCode, 1);
    EXPECT_EQ(readMirrorLogFile(dir.host(u"KVMIRROR.LOG"_s)).output, said);

    // Far more than a ring: only the header and the ring's worth are read.
    dir.write(u"big.log"_s, log(1, 2, 1, 10, fullRing(10)) + QByteArray(8 * 1024 * 1024, 'Z'));
    const EmulatorEnd big = readMirrorLogFile(dir.host(u"big.log"_s));
    EXPECT_EQ(big.exitCode, 2);
    EXPECT_EQ(big.output.size(), kMirrorLogRingBytes);
    EXPECT_FALSE(big.output.contains('Z'));

    // A link to a good log, a pipe, a folder, nothing: nothing is claimed, and nothing waits.
    ASSERT_TRUE(QFile::link(dir.host(u"KVMIRROR.LOG"_s), dir.host(u"link.log"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.host(u"fifo.log"_s)).constData(), 0600), 0);
    dir.mkdir(u"folder.log"_s);
    QElapsedTimer clock;
    clock.start();
    for (const QString &name : {u"link.log"_s, u"fifo.log"_s, u"folder.log"_s, u"missing.log"_s}) {
        const EmulatorEnd end = readMirrorLogFile(dir.host(name));
        EXPECT_EQ(end.exitCode, std::nullopt) << name.toStdString();
        EXPECT_TRUE(end.output.isEmpty()) << name.toStdString();
    }
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
}

// The program hands DOSBox the mirror as the build assembled it.
TEST(OutputMirror, IsTheProgramTheBuildAssembled)
{
    QFile built(QStringLiteral(KIVREL_BINARY_DIR "/src/platform/KVMIRROR.COM"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray bytes = built.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(outputMirrorProgram(), bytes);
}
