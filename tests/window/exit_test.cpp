// Ending Kivrel while the database's thread is stuck in a job (here a read of a pipe nobody
// writes; in life a file on a hung network share, or a lock another program holds): neither the
// window's close nor the end of the database's worker waits for it, and a job that comes back
// later still writes the player's changes given after it.

#include "catalogue/databasethread.h"
#include "support/bounds.h"
#include "support/fakes.h"
#include "support/stores.h"
#include "window/formmain.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// The bound the end waits for a stuck thread, given in place of the program's own.
constexpr int kShortEndWaitMs = 100;

// A pipe whose read blocks until release() writes to it. The job that reads it holds it, so that
// its ends are closed only once nothing reads any more.
class StuckPipe {
public:
    StuckPipe() { m_open = ::pipe(m_fds) == 0; }
    ~StuckPipe()
    {
        if (m_open) {
            ::close(m_fds[0]);
            ::close(m_fds[1]);
        }
    }
    StuckPipe(const StuckPipe &) = delete;
    StuckPipe &operator=(const StuckPipe &) = delete;

    bool isOpen() const { return m_open; }
    // Blocks until release().
    void read() const
    {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_fds[0], &byte, 1);
    }
    void release() const { [[maybe_unused]] const ssize_t n = ::write(m_fds[1], "x", 1); }

private:
    int m_fds[2] = {-1, -1};
    bool m_open = false;
};

// Runs the end (on this thread, as the program does) and returns how long it took. Should it hang,
// the pipe is released after the bound, so that the test fails instead of hanging with it.
qint64 timedEnd(const std::shared_ptr<StuckPipe> &pipe, const std::function<void()> &end)
{
    std::promise<void> ended;
    std::thread watchdog([pipe, done = ended.get_future()] {
        if (done.wait_for(std::chrono::milliseconds(kPromptMs)) == std::future_status::timeout)
            pipe->release();
    });
    QElapsedTimer clock;
    clock.start();
    end();
    const qint64 took = clock.elapsed();
    ended.set_value();
    watchdog.join();
    return took;
}

} // namespace

TEST(StuckDatabase, TheWorkersEndDoesNotWaitAndTheChangesGivenAfterTheJobStillReachTheFile)
{
    TempDosDir tmp;
    const QString folder = tmp.host(u"data"_s);
    const QString emulator = u"/games/MAME/MAME.EXE"_s;
    auto worker = std::make_unique<DatabaseThread>(folder, nullptr, kShortEndWaitMs);
    worker->finish(); // the stores are open
    const auto pipe = std::make_shared<StuckPipe>();
    ASSERT_TRUE(pipe->isOpen());
    PlayerStore *player = worker->player();
    QMetaObject::invokeMethod(
        player, [pipe] { pipe->read(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        player, [player, emulator] { player->markFavourite(emulator, u"pacman"_s, true); }, Qt::QueuedConnection);

    const qint64 took = timedEnd(pipe, [&worker] { worker.reset(); });
    EXPECT_LT(took, kPromptMs) << "the worker's end waited for the stuck job";

    // The job comes back: the favourite given after it reaches the player's file.
    pipe->release();
    const QDeadlineTimer deadline(kPromptMs);
    bool favourite = false;
    while (!favourite && !deadline.hasExpired()) {
        Stores reader(folder);
        favourite = reader.player.record(emulator, u"pacman"_s).favourite;
        if (!favourite)
            QThread::msleep(20);
    }
    EXPECT_TRUE(favourite) << "the favourite given after the stuck job was lost";
}

// The close box and File > Exit, each with the database's thread stuck: the window goes at once.
TEST(StuckDatabase, ClosingTheWindowDoesNotWait)
{
    for (const char *way : {"close box", "File > Exit"}) {
        SCOPED_TRACE(way);
        Harness h;
        FormMain &w = h.startWithEmulator();
        const auto pipe = std::make_shared<StuckPipe>();
        ASSERT_TRUE(pipe->isOpen());
        w.session().database().setEndWaitMs(kShortEndWaitMs);
        QMetaObject::invokeMethod(
            w.session().database().cache(), [pipe] { pipe->read(); }, Qt::QueuedConnection);
        const qint64 took = timedEnd(pipe, [&h, &w, way] {
            if (std::string_view(way) == "close box") {
                w.close();
            } else {
                auto *exit = w.findChild<QAction *>(u"menuExit"_s);
                ASSERT_NE(exit, nullptr);
                exit->trigger();
            }
            h.window.reset(); // what follows the end of the event loop
        });
        EXPECT_LT(took, kPromptMs) << "the end waited for the stuck job";
        pipe->release();
        // The job comes back and the thread closes its database before the test goes on.
        EXPECT_TRUE(DatabaseThread::leftThreadsEnded(kPromptMs));
    }
}
