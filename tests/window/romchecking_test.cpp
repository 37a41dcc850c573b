// The ROM check as the window shows the learning pipeline's: a check begun while another runs is
// the only one whose results are shown, neither a rebuild nor the program's end waits for a check
// that is busy in a file, and the details show its progress.
#include "catalogue/learningpipeline.h"
#include "platform/workerpool.h"
#include "support/bounds.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/gamedetails.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <filesystem>
#include <system_error>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

namespace fs = std::filesystem;

// The one file of a set's folder in ROMS: a hole of a terabyte, which the check reads whole for
// its CRC (the information gives no size to compare first) and is busy with for many minutes,
// until the test cuts it short.
class GiantRom {
public:
    GiantRom(const TempDosDir &emu, const QString &set) : m_path(emu.host(u"ROMS/"_s + set + u'/' + set + u".bin"_s))
    {
        emu.write(u"ROMS/"_s + set + u'/' + set + u".bin"_s, QByteArray());
        m_made = ::truncate(QFile::encodeName(m_path).constData(), off_t(1) << 40) == 0;
    }
    bool made() const { return m_made; }
    QString path() const { return m_path; }
    // From now on a read finds its end: the check is done with it at once.
    void cutShort() const { ASSERT_EQ(::truncate(QFile::encodeName(m_path).constData(), 0), 0); }

    // Waits (the events going on) until a descriptor of this process has the file open: the
    // check is reading it.
    bool waitUntilRead() const
    {
        std::error_code error;
        const fs::path file = fs::canonical(QFile::encodeName(m_path).toStdString(), error);
        const QDeadlineTimer deadline(kPromptMs);
        while (!deadline.hasExpired()) {
            for (const fs::directory_entry &fd : fs::directory_iterator("/proc/self/fd", error)) {
                std::error_code unread;
                if (fs::read_symlink(fd.path(), unread) == file)
                    return true;
            }
            QTest::qWait(5);
        }
        return false;
    }

private:
    QString m_path;
    bool m_made = false;
};

class RomChecking : public CatalogueTest {
protected:
    // Rebuild List as the user presses it: the emulator lists these sets and gives their
    // information, one file each, named after the set, with a CRC and no size. The information is
    // read on a worker after the click; the window takes it in from the event loop.
    // `others` sets more stand in the information alone, so that reading it takes a while.
    void pressRebuildWith(const QStringList &sets, int others = 0)
    {
        QStringList catalogue{u"Name:     Description:"_s};
        QByteArray info;
        for (const QString &set : sets) {
            catalogue << set + u"  \"Game "_s + set + u'"';
            info += "game (\r\n\tname " + set.toLatin1() + "\r\n\tdescription \"Game " + set.toLatin1() +
                    "\"\r\n\trom ( name " + set.toLatin1() + ".bin crc 12345678 )\r\n)\r\n\r\n";
        }
        for (int other = 0; other < others; ++other) {
            const QByteArray name = "other" + QByteArray::number(other);
            info += "game (\r\n\tname " + name + "\r\n\tdescription \"Game " + name + "\"\r\n\trom ( name " + name +
                    ".bin crc 12345678 )\r\n)\r\n\r\n";
        }
        h.programStart.onStart = [this, catalogue, info](const QString &) {
            writeCatalogue(catalogue);
            h.emu.write(u"QZFINFO.TXT"_s, info);
        };
        control<QPushButton>(w, "cmdReBuild")->click();
        test::waitForList(w);
    }
    // The same, until the window has taken the information in (and begun the check).
    void rebuildWith(const QStringList &sets)
    {
        QSignalSpy learnt(w, &FormMain::informationLearnt);
        pressRebuildWith(sets);
        // Taken in from the event loop: during the click's own waiting, or after it.
        ASSERT_TRUE(!learnt.isEmpty() || learnt.wait(int(kPromptMs))) << "the information was never read";
    }
    // Waits, the events held back, until the one task left on Kivrel's pool is the check that
    // runs (a reading begun has handed back what it read).
    static bool waitUntilOnlyTheCheckRuns()
    {
        const QDeadlineTimer deadline(kPromptMs);
        while (workerPool().activeThreadCount() > 1) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(2);
        }
        return true;
    }
};

} // namespace

// The second rebuild's check replaces the first's, which is busy in its file: the rebuild does not
// wait for it, and nothing the first hands back when it ends (its results, its end) reaches the
// window: the second goes on, and its results alone are shown.
TEST_F(RomChecking, ACheckBegunWhileAnotherRunsIsTheOnlyOneShown)
{
    const GiantRom first(h.emu, u"first"_s);
    const GiantRom second(h.emu, u"second"_s);
    if (!first.made() || !second.made())
        GTEST_SKIP() << "no file of a terabyte can be made here";
    QSignalSpy finished(w, &FormMain::romCheckFinished);
    rebuildWith({u"first"_s});
    ASSERT_TRUE(first.waitUntilRead()) << "the first check never read its file";

    QElapsedTimer clock;
    clock.start();
    rebuildWith({u"second"_s});
    EXPECT_LT(clock.elapsed(), kPromptMs) << "the rebuild waited for the first check";
    EXPECT_TRUE(w->isCheckingRoms());

    // The first ends once its file is cut short (it stores what it did); the second, begun after
    // it, reads its own file. What the first handed back has had its chance to arrive.
    first.cutShort();
    ASSERT_TRUE(second.waitUntilRead()) << "the second check never began";
    QTest::qWait(50);
    EXPECT_TRUE(finished.isEmpty()) << "the first check's results were shown";
    EXPECT_TRUE(w->isCheckingRoms()) << "the first check's end ended the second's";

    second.cutShort();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(int(kPromptMs))) << "the second check did not end";
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(w->isCheckingRoms());
    const SetCheck *checked = model()->checkResult(u"second"_s);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->status, RomStatus::Bad); // an empty file: not the CRC the information gives
    EXPECT_EQ(model()->checkResult(u"first"_s), nullptr);
}

// The first check ends, its results on their way to the window, just after the second rebuild's
// information was read, whose taking in begins the second check: the first's results, behind it in
// the event queue, are never shown.
TEST_F(RomChecking, ResultsOnTheirWayWhenALaterCheckBeginsAreNeverShown)
{
    const GiantRom first(h.emu, u"first"_s);
    const GiantRom second(h.emu, u"second"_s);
    if (!first.made() || !second.made())
        GTEST_SKIP() << "no file of a terabyte can be made here";
    QSignalSpy finished(w, &FormMain::romCheckFinished);
    rebuildWith({u"first"_s});
    ASSERT_TRUE(first.waitUntilRead()) << "the first check never read its file";

    // From here on no event is taken until the first check's results are on their way: the
    // second rebuild's information is read (its taking in waits in the event queue), then the
    // first check ends and hands its results back (its task on Kivrel's pool is done). The second
    // information is large enough that its reading, begun once the list is taken in, is still
    // under way when the click's wait for the list returns.
    pressRebuildWith({u"second"_s}, 100'000);
    ASSERT_TRUE(waitUntilOnlyTheCheckRuns()) << "the information was never read";
    first.cutShort();
    ASSERT_TRUE(workerPool().waitForDone(int(kPromptMs))) << "the first check never ended";
    ASSERT_TRUE(finished.isEmpty());

    ASSERT_TRUE(second.waitUntilRead()) << "the second check never began"; // the events are taken
    QTest::qWait(50);
    EXPECT_TRUE(finished.isEmpty()) << "the first check's results were shown";
    EXPECT_TRUE(w->isCheckingRoms()) << "the first check's end ended the second's";

    second.cutShort();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(int(kPromptMs))) << "the second check did not end";
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
    ASSERT_NE(model()->checkResult(u"second"_s), nullptr);
    EXPECT_EQ(model()->checkResult(u"first"_s), nullptr);
}

// File > Exit while the check is busy in a file: the window goes without waiting for the check,
// which stops within the file, so that Kivrel's pool, which the application waits for as it ends,
// is soon free.
TEST_F(RomChecking, TheEndDoesNotWaitForACheckBusyInAFile)
{
    const GiantRom giant(h.emu, u"giant"_s);
    if (!giant.made())
        GTEST_SKIP() << "no file of a terabyte can be made here";
    rebuildWith({u"giant"_s});
    ASSERT_TRUE(giant.waitUntilRead()) << "the check never read its file";

    QElapsedTimer clock;
    clock.start();
    w->menuExit_Click();
    h.window.reset();
    w = nullptr;
    EXPECT_LT(clock.elapsed(), kPromptMs) << "the window's end waited for the check";
    EXPECT_TRUE(workerPool().waitForDone(int(kPromptMs)))
        << "the check holds Kivrel's pool, which the application waits for as it ends";
    giant.cutShort(); // a check still reading it, should there be one, ends now
}

// The details show the check's progress as the learning pipeline says it, with the numbers as an
// English reader writes them, and nothing once it has ended.
TEST_F(RomChecking, TheDetailsShowTheChecksProgressAsThePipelineSaysIt)
{
    const QLabel *progress = w->findChild<GameDetailsPanel *>()->progress();
    LearningPipeline &learning = w->session().learning();
    emit learning.progress(1234, 39446);
    EXPECT_EQ(progress->text(), u"Checking ROMs: 1,234 of 39,446"_s);
    emit learning.progress(39446, 39446);
    EXPECT_EQ(progress->text(), u"Checking ROMs: 39,446 of 39,446"_s);
    emit learning.ended();
    EXPECT_TRUE(progress->text().isEmpty());
}
