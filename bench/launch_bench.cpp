// Run Game as the player sees it: from the click to the emulator running in DOSBox, against a bare
// DOSBox start of the same program with the same configuration, in one run, for each kind of
// DOSBox installed here (dosbox, dosbox-staging, dosbox-x on the PATH; each started in its dialect).
//
//   bare:    dosbox [the kind's first switches] MAME.EXE -conf <the launch's configuration>
//            -conf <headless> -fullscreen -exit
//   Kivrel:  the Run Game menu item of a main window whose emulator folder holds the DOS stand-in
//            as MAME.EXE; the window writes the profile and RUNMAME.BAT, makes DOSBox's drive tree
//            and starts DOSBox with the output mirror, as it does for the player.
//
// The configuration is the one Kivrel wrote for its first launch (the drive tree's dosbox.conf),
// read after it by the same headless settings the tests use (dummy SDL drivers, no sound), with a
// home folder of the benchmark's own. With KIVREL_BENCH_DISPLAY set to an X display (":1"), both
// ways run there instead, full screen through OpenGL as the launch's configuration asks, with no
// sound. The stand-in appends its command tail to LASTRUN.TXT in its
// folder as soon as it runs: the time to that file is the time to the emulator running. The two
// ways take turns, after one start of each that is not counted (it brings DOSBox into memory).

#include "platform/dosbox.h"
#include "platform/dosboxlookup.h"
#include "platform/dospath.h"
#include "platform/services.h"
#include "window/formmain.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

constexpr int kRuns = 10;             // counted starts of each way
constexpr int kGiveUpMs = 30'000;     // a start whose emulator has not run by then has failed
constexpr double kTargetRatio = 1.05; // Kivrel's median over the bare one's

// The stand-in's listing, as its -LISTFULL writes it.
const QByteArray listing = "Name:     Description:\r\n"
                           "pacman    \"Pac-Man (Midway)\"\r\n"
                           "galaga    \"Galaga (Namco rev. B)\"\r\n"
                           "dkong     \"Donkey Kong (US set 1)\"\r\n"
                           "invaders  \"Space Invaders\"\r\n"
                           "mspacman  \"Ms. Pac-Man\"\r\n";

class QuietMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++shown;
    }
    void askThen(const QString &text, const QString &title, const std::function<void(bool)> &answered) override
    {
        show(text, title);
        answered(true);
    }
    int shown = 0;
};

class FixedProgramDir final : public ProgramDir {
public:
    QString dosPath() const override { return path; }
    QString path;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Milliseconds from the clock's start until the file exists, the window's events answered
// meanwhile; -1 when DOSBox ended without it, or it does not come in time.
double untilFile(const QString &path, const QElapsedTimer &clock, const std::function<bool()> &ended)
{
    while (!QFileInfo::exists(path)) {
        if (clock.elapsed() > kGiveUpMs || (ended() && !QFileInfo::exists(path)))
            return -1;
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine().trimmed()) : u"unknown"_s;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<DosBoxIdentity> kinds = InstalledDosBoxes().installed();
    const QString standIn = QStringLiteral(KIVREL_STANDIN);
    if (kinds.empty() || !QFileInfo::exists(standIn)) {
        std::printf("Launch: no DOSBox or the stand-in (%s) is absent: skipped.\n", KIVREL_STANDIN);
        return 0;
    }
    std::printf("Launch: the DOSBox kinds installed:");
    for (const DosBoxIdentity &kind : kinds)
        std::printf(" %s (%s);", qPrintable(kind.displayName()), qPrintable(kind.command));
    std::printf("\n");

    // The emulator's folder has a long name with a space, as most players' have.
    QTemporaryDir tmp;
    const QString emu = tmp.filePath(u"Arcade Games/MAME"_s);
    QFile standInFile(standIn);
    if (!QDir().mkpath(emu + u"/ROMS"_s) || !standInFile.copy(emu + u"/MAME.EXE"_s) ||
        !writeFile(emu + u"/ROMS/pacman.zip"_s, "PK\x05\x06") || !writeFile(emu + u"/QZFLIST.MGL"_s, listing))
        return 1;
    const QString emuDir = dos::fromHost(emu) + u'\\';
    if (!writeFile(tmp.filePath(u"program/QXCONFIG.CFG"_s), "MamePath=" + (emuDir + u"MAME.EXE"_s).toUtf8() +
                                                                "\r\nMameExec=MAME.EXE\r\nMameDir=" + emuDir.toUtf8() +
                                                                "\r\n"))
        return 1;
    // DOSBox headless, as the tests run it.
    const QString headless = tmp.filePath(u"headless.conf"_s);
    writeFile(headless, "[sdl]\nfullscreen=false\noutput=surface\n[mixer]\nnosound=true\n[speaker]\n"
                        "pcspeaker=false\n[cpu]\ncycles=max\n");
    QDir().mkpath(tmp.filePath(u"home"_s));
    QDir().mkpath(tmp.filePath(u"bare/work"_s));
    // The bare start mounts the program's folder as DOSBox does with a program named on its command
    // line, which takes no space in the folder's path: a copy of its own.
    const QString bareEmu = tmp.filePath(u"bare/MAME"_s);
    if (!QDir().mkpath(bareEmu) || !standInFile.copy(bareEmu + u"/MAME.EXE"_s))
        return 1;
    const QString display = qEnvironmentVariable("KIVREL_BENCH_DISPLAY");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
    } else {
        environment.remove(u"SDL_VIDEODRIVER"_s);
        environment.insert(u"DISPLAY"_s, display);
        writeFile(headless, "[mixer]\nnosound=true\n");
    }
    environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
    environment.insert(u"HOME"_s, tmp.filePath(u"home"_s));

    DosBoxProgramStart::Options options;
    options.cacheDir = tmp.filePath(u"cache"_s);
    options.confFile = headless;
    options.environment = environment;
    DosBoxProgramStart programStart(options);
    QuietMessageBox messageBox;
    FixedProgramDir programDir;
    programDir.path = dos::fromHost(tmp.filePath(u"program"_s));
    FormMain window(Platform{&messageBox, nullptr, &programStart, &programDir, tmp.filePath(u"data"_s)});
    window.Form_Load();
    window.show();
    auto *list = window.findChild<QListView *>(u"listGames"_s);
    auto *run = window.findChild<QAction *>(u"menuRun"_s);
    // The catalogue is read on a worker and taken in when read.
    QDeadlineTimer listed(10'000);
    while (list && list->model()->rowCount() != 5 && !listed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!list || !run || list->model()->rowCount() != 5) {
        std::printf("Launch: the window did not list the stand-in's games.\n");
        return 1;
    }
    // Pac-Man, whose archive is there, selected as a click selects it.
    const QModelIndexList pacman =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, u"Pac-Man (Midway)"_s, 1, Qt::MatchContains);
    if (pacman.isEmpty())
        return 1;
    list->setCurrentIndex(pacman.front());
    QCoreApplication::processEvents();
    if (!run->isEnabled()) {
        std::printf("Launch: Run Game is not enabled for Pac-Man.\n");
        return 1;
    }

    const auto measureKind = [&](const DosBoxIdentity &kind) -> bool {
        if (display.isEmpty() && kind.dialect().needsDisplay) {
            std::printf("Launch through %s: skipped, it needs a display (set KIVREL_BENCH_DISPLAY).\n",
                        qPrintable(kind.displayName()));
            return true;
        }
        const QString lastRun = emu + u"/LASTRUN.TXT"_s;
        const QString conf = tmp.filePath(u"launch.conf"_s);
        QFile::remove(conf);
        programStart.useDosBox(kind);
        const QStringList command = splitDosBoxCommand(kind.command);
        const QString dosbox = QStandardPaths::findExecutable(command.value(0));
        std::vector<double> clicks; // the click's own work, until DOSBox has been started
        // One Run Game, as the player clicks it; the milliseconds to the emulator running.
        const auto kivrelStart = [&]() -> double {
            QFile::remove(lastRun);
            QElapsedTimer clock;
            clock.start();
            run->trigger();
            clicks.push_back(double(clock.nsecsElapsed()) / 1e6);
            const double ms = untilFile(lastRun, clock, [&] { return programStart.waitForLast(0); });
            // The launch's configuration, for the bare starts: its tree stays until Kivrel learns of
            // DOSBox's end.
            if (!QFileInfo::exists(conf))
                QFile::copy(programStart.lastTree() + u"/dosbox.conf"_s, conf);
            if (!programStart.waitForLast(kGiveUpMs))
                return -1;
            QCoreApplication::processEvents();
            return ms;
        };
        const QString bareLastRun = bareEmu + u"/LASTRUN.TXT"_s;
        const auto bareStart = [&]() -> double {
            QFile::remove(bareLastRun);
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(tmp.filePath(u"bare/work"_s));
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer clock;
            clock.start();
            // The program first: DOSBox takes its first argument that is no option's value as the
            // program, and -fullscreen is not taken out before it looks.
            process.start(dosbox, command.mid(1) + kind.dialect().firstSwitches +
                                      QStringList{bareEmu + u"/MAME.EXE"_s, u"-conf"_s, conf, u"-conf"_s, headless,
                                                  u"-fullscreen"_s, u"-exit"_s});
            const double ms = untilFile(bareLastRun, clock, [&] { return process.state() == QProcess::NotRunning; });
            if (ms < 0 || !process.waitForFinished(kGiveUpMs)) {
                process.kill();
                process.waitForFinished();
                return -1;
            }
            return ms;
        };

        // A start whose DOSBox could not begin (an X display that refused it for a moment) is made
        // again, at most a few times, and counted.
        int again = 0;
        const auto measured = [&again](const std::function<double()> &start) {
            double ms = start();
            for (int i = 0; i < 3 && ms < 0; ++i, ++again)
                ms = start();
            return ms;
        };
        // Not counted: DOSBox and its libraries into memory, and the launch's configuration.
        if (measured(kivrelStart) < 0 || !QFileInfo::exists(conf) || measured(bareStart) < 0) {
            std::printf("Launch: DOSBox did not run the stand-in.\n");
            return false;
        }
        std::vector<double> bare, kivrel;
        for (int i = 0; i < kRuns; ++i) {
            const double b = measured(bareStart);
            const double k = measured(kivrelStart);
            if (b < 0 || k < 0) {
                std::printf("Launch: DOSBox did not run the stand-in.\n");
                return false;
            }
            bare.push_back(b);
            kivrel.push_back(k);
        }
        const double bareMs = median(bare), kivrelMs = median(kivrel);
        const double ratio = kivrelMs / bareMs;
        std::printf("Launch to the emulator running through %s, median of %d, %s (load average %s)\n",
                    qPrintable(kind.displayName()), kRuns,
                    display.isEmpty() ? "headless" : qPrintable(u"full screen on the display "_s + display),
                    qPrintable(loadAverage()));
        std::printf("  %-52s %7.0f ms\n", "bare DOSBox, the same program and configuration", bareMs);
        std::printf("  %-52s %7.0f ms\n", "Run Game (profile, script, drive tree, mirror)", kivrelMs);
        std::printf("  %-52s %7.1f ms\n", "  of which the click's own work (to DOSBox started)", median(clicks));
        std::printf("  %-52s %7.2f    (target <= %.2f)  %s\n", "ratio", ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "MISSED");
        std::printf("  each bare:  ");
        for (const double ms : bare)
            std::printf(" %.0f", ms);
        std::printf("\n  each Kivrel:");
        for (const double ms : kivrel)
            std::printf(" %.0f", ms);
        std::printf("\n");
        if (again > 0)
            std::printf("  starts made again after DOSBox could not begin: %d\n", again);
        return true;
    };
    bool allRan = true;
    for (const DosBoxIdentity &kind : kinds)
        allRan = measureKind(kind) && allRan;
    return allRan && messageBox.shown == 0 ? 0 : 1;
}
