// Whether an emulator needs a DPMI host that its folder lacks.

#include "platform/dpmistub.h"

#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString noDpmi = QStringLiteral(KIVREL_BINARY_DIR "/standin/NODPMI.EXE");
const QString standIn = QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE");

} // namespace

TEST(DpmiStubTest, OnlyAnMZProgramCarryingDjgppsStubNeedsAHost)
{
    EXPECT_TRUE(carriesDpmiStub(QByteArray("MZ") + QByteArray(500, '\0') + "go32stub, v 2.02T"));
    EXPECT_TRUE(carriesDpmiStub(QByteArray("MZ") + QByteArray(100, '\0') + "CWSDPMI.EXE"));
    EXPECT_FALSE(carriesDpmiStub(QByteArray("MZ") + QByteArray(600, '\0')));
    EXPECT_FALSE(carriesDpmiStub("go32stub without a header")); // a text file, a .COM
    EXPECT_FALSE(carriesDpmiStub({}));
    // Only the stub's own bytes count, not a name deep in the program's data.
    EXPECT_FALSE(carriesDpmiStub(QByteArray("MZ") + QByteArray(8000, '\0') + "go32stub"));
}

TEST(DpmiStubTest, MissingHostBesideAStubProgramIsNamedWithWhatToDo)
{
    TempDosDir emu;
    emu.mkdir(u"Arcade Games/MAME"_s);
    ASSERT_TRUE(QFile::copy(noDpmi, emu.host(u"Arcade Games/MAME/MAME.EXE"_s))) << noDpmi.toStdString();
    const QString exec = emu.dos(u"Arcade Games/MAME/MAME.EXE"_s);

    const QString text = missingDpmiHostText(exec);
    EXPECT_TRUE(text.contains(u"CWSDPMI.EXE"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(emu.dos(u"Arcade Games/MAME\\"_s))) << text.toStdString();

    // DOSBox Staging has no host of its own either, and is named; DOSBox-X carries CWSDPMI.EXE on
    // its DOS PATH, so the program runs there without one beside it.
    const QString staging = missingDpmiHostText(exec, dosBoxDialect(DosBoxKind::Staging));
    EXPECT_TRUE(staging.contains(u"DOSBox Staging has none of its own"_s)) << staging.toStdString();
    EXPECT_TRUE(text.contains(u"and DOSBox has none of its own"_s)) << text.toStdString();
    EXPECT_TRUE(missingDpmiHostText(exec, dosBoxDialect(DosBoxKind::X)).isEmpty());
    EXPECT_EQ(missingDpmiHostText(exec, dosBoxDialect(DosBoxKind::Unknown)), text);

    // DOS finds the host whatever the letter case of its name on the host disk.
    emu.write(u"Arcade Games/MAME/cwsdpmi.exe"_s, "MZ");
    EXPECT_TRUE(missingDpmiHostText(exec).isEmpty());
}

TEST(DpmiStubTest, ProgramsWithoutTheStubOrMissingAskForNothing)
{
    TempDosDir emu;
    ASSERT_TRUE(QFile::copy(standIn, emu.host(u"MAME.EXE"_s)));
    EXPECT_TRUE(missingDpmiHostText(emu.dos(u"MAME.EXE"_s)).isEmpty());
    EXPECT_TRUE(missingDpmiHostText(emu.dos(u"GONE.EXE"_s)).isEmpty());
}

// A pipe in the emulator's place (nothing ever writes into it) is passed over at once: the check
// runs at start-up, before the window shows.
TEST(DpmiStubTest, AFifoInTheEmulatorsPlaceNeverBlocks)
{
    TempDosDir emu;
    const QByteArray fifo = QFile::encodeName(emu.host(u"MAME.EXE"_s));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    auto answer = std::async(std::launch::async, [&emu] { return missingDpmiHostText(emu.dos(u"MAME.EXE"_s)); });
    if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the check blocked on the FIFO";
        // Lets the blocked open go, so that the test ends.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_TRUE(answer.get().isEmpty());
}
