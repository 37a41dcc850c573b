// Wake-ups at rest: how often the process wakes while its window is shown and active and nothing
// happens, over a few seconds. A bare Qt Widgets window holding a list is the floor; then the
// desktop window of Kivrel with the gamepads attached as the program attaches them, first with no
// pad plugged in, then with one of SDL's virtual pads. With the pad, the time from a press to the
// pad's action (what the player feels) over a number of presses.
//
// Two counts: the window's thread coming back from its event loop's wait (the event dispatcher's
// awake signal, each counted once per wait), and the voluntary context switches of every thread
// of the process (/proc/self/task/*/status), which also counts threads that wake on their own.

#include "platform/dospath.h"
#include "platform/gamepad.h"
#include "platform/services.h"
#include "window/formmain.h"

#include "support/virtualpad.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

constexpr int kRestMs = 5000;   // each measurement at rest
constexpr int kSettleMs = 1000; // what the start leaves to do, before the measurement
constexpr int kPresses = 40;
constexpr double kTargetPerSecond = 0.0; // wake-ups a second at rest without a pad, over the bare window's

class QuietMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void askThen(const QString &, const QString &, const std::function<void(bool)> &answered) override
    {
        answered(false);
    }
};
class NoProgramStart final : public ProgramStart {
public:
    void start(const DosCommand &, WindowStyle, const StartSetup &) override {}
    bool waitForLast(int) override { return true; }
    EmulatorEnd lastEnd() const override { return {}; }
    void whenLastEnds(int, std::function<void(bool)> done) override
    {
        if (done)
            done(true);
    }
};
class FixedProgramDir final : public ProgramDir {
public:
    QString dosPath() const override { return path; }
    QString path;
};

// The voluntary context switches of all the process's threads so far.
qint64 contextSwitches()
{
    qint64 total = 0;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + u"/status"_s);
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// Ends the loop once, after ms.
void quitAfter(QTimer &timer, QEventLoop &loop, int ms)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
}

// The event loop for that long: one wait, ended by one timer.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer end;
    quitAfter(end, loop, ms);
    loop.exec();
}

struct Rest {
    double awakePerSecond;
    double switchesPerSecond;
};

// The wake-ups while nothing happens for kRestMs.
Rest measureRest()
{
    runFor(kSettleMs);
    qint64 awake = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++awake; });
    const qint64 before = contextSwitches();
    QElapsedTimer clock;
    clock.start();
    runFor(kRestMs);
    const double seconds = double(clock.elapsed()) / 1000.0;
    const qint64 switches = contextSwitches() - before;
    QObject::disconnect(counting);
    return {double(awake) / seconds, double(switches) / seconds};
}

// The event loop until done() holds, looked at every millisecond, or for at most ms.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer end;
    quitAfter(end, loop, ms);
    if (!done())
        loop.exec();
    return done();
}

bool activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return waitUntil([&] { return QApplication::activeWindow() == &window; }, 3000);
}

void print(const char *what, const Rest &rest)
{
    std::printf("  %-40s %7.1f wake-ups/s of the window's thread   %7.1f context switches/s\n", what,
                rest.awakePerSecond, rest.switchesPerSecond);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + u"/.config"_s));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + u"/.local/share"_s));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + u"/.cache"_s));
    QApplication app(argc, argv);

    std::printf("At rest, shown and active, %d ms each after %d ms to settle:\n", kRestMs, kSettleMs);
    Rest bare{};
    {
        QListWidget window;
        window.addItems({u"Galaga"_s, u"Ms. Pac-Man"_s, u"Pac-Man"_s});
        if (!activate(window)) {
            std::fprintf(stderr, "the bare window did not become active\n");
            return 1;
        }
        bare = measureRest();
        print("bare Qt window", bare);
    }

    QTemporaryDir emu, program;
    const QString emuDir = dos::fromHost(emu.path()) + u'\\';
    QFile catalogue(emu.filePath(u"QZFLIST.MGL"_s));
    QFile location(program.filePath(u"QXCONFIG.CFG"_s));
    if (!catalogue.open(QIODevice::WriteOnly) || !location.open(QIODevice::WriteOnly))
        return 1;
    catalogue.write("Name:     Description:\r\ngalaga    \"Galaga\"\r\nmspacman  \"Ms. Pac-Man\"\r\n"
                    "pacman    \"Pac-Man\"\r\n\r\nTotal ROM sets supported: 3\r\n");
    catalogue.close();
    location.write("MamePath=" + (emuDir + u"MAME.EXE"_s).toUtf8() +
                   "\r\nMameExec=MAME.EXE\r\nMameDir=" + emuDir.toUtf8() + "\r\n");
    location.close();
    QuietMessageBox messageBox;
    NoProgramStart programStart;
    FixedProgramDir programDir;
    programDir.path = dos::fromHost(program.path());
    FormMain window(Platform{&messageBox, nullptr, &programStart, &programDir, QString()});
    window.Form_Load();
    if (!activate(window)) {
        std::fprintf(stderr, "Kivrel's window did not become active\n");
        return 1;
    }
    Gamepads pads;
    if (!pads.available()) {
        std::fprintf(stderr, "no gamepads: %s\n", qPrintable(pads.problem()));
        return 1;
    }
    window.attachGamepads(&pads);
    const int machinePads = pads.padCount();
    const Rest kivrel = measureRest();
    print(machinePads ? "Kivrel (a pad of this machine plugged in)" : "Kivrel, no pad", kivrel);

    test::VirtualPad pad;
    if (!pad.plugged() || !waitUntil([&] { return pads.padCount() > machinePads; }, 3000)) {
        std::fprintf(stderr, "the virtual pad was not picked up: %s\n", test::VirtualPad::error());
        return 1;
    }
    const Rest withPad = measureRest();
    print("Kivrel, a pad plugged in", withPad);

    // A press on the virtual pad to the action it gives, pressed at no particular moment of the
    // looks (after a wait of some length that varies).
    std::vector<double> responses;
    QElapsedTimer clock;
    clock.start();
    qint64 acted = -1;
    QObject::connect(&pads, &Gamepads::action, [&](PadAction action) {
        if (action == PadAction::Random)
            acted = clock.nsecsElapsed();
    });
    for (int i = 0; i < kPresses; ++i) {
        runFor(40 + (i * 7) % 23);
        acted = -1;
        const qint64 pressed = clock.nsecsElapsed();
        pad.press(SDL_CONTROLLER_BUTTON_X);
        QEventLoop loop;
        const QMetaObject::Connection quit = QObject::connect(&pads, &Gamepads::action, &loop, &QEventLoop::quit);
        QTimer end;
        quitAfter(end, loop, 1000);
        loop.exec();
        QObject::disconnect(quit);
        if (acted < 0) {
            std::fprintf(stderr, "a press gave no action\n");
            return 1;
        }
        responses.push_back(double(acted - pressed) / 1e6);
        pad.release(SDL_CONTROLLER_BUTTON_X);
    }
    std::sort(responses.begin(), responses.end());
    std::printf("A press to its action, %d presses: median %.1f ms, slowest %.1f ms (a look every %d ms)\n", kPresses,
                responses[responses.size() / 2], responses.back(), Gamepads::kPollEveryMs);

    const double over = kivrel.awakePerSecond - bare.awakePerSecond;
    std::printf(
        "Summary: Kivrel at rest without a pad, over the bare window   %+.1f wake-ups/s  (target <= %.0f)  %s\n", over,
        kTargetPerSecond,
        machinePads                      ? "not measured: a pad is plugged in"
        : over <= kTargetPerSecond + 0.5 ? "met"
                                         : "MISSED");
    return 0;
}
