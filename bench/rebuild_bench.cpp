// The window's thread during a rebuild at real size: the 45,000-title listing and the 39,000 games'
// information, as the emulator would have written them, taken in by "Rebuild List" (the listing
// read and shown, the information read, stored and every set checked). A timer on the window's
// thread ticks every millisecond; the longest gap between two ticks is the longest time the window
// could not answer. The emulator's part (DOSBox) is left out: its files are in place before the
// click. It rebuilds twice: once with nothing known before, once over what the first rebuild
// learnt. Then the real DOS build 0.37b16's outputs and ROM sets, rebuilt once: the time from
// DOSBox's end to the check's end.
//
// The fixtures are ../shared/fixtures/listfull-45k.txt, listinfo-39k.txt.xz and dos-0.37b16/
// beside the project.

#include "controls.h"
#include "platform/dospath.h"
#include "platform/services.h"
#include "window/formmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

constexpr double kTargetMs = 16.0;
constexpr double kDosTargetMs = 300.0; // the DOS build's information learnt after DOSBox ends

class QuietMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void askThen(const QString &, const QString &, const std::function<void(bool)> &answered) override
    {
        answered(true); // OK in "ReBuilding List!"
    }
};
// The emulator has already written its files: each start ends at once.
class DoneProgramStart final : public ProgramStart {
public:
    void start(const DosCommand &, WindowStyle, const StartSetup &) override {}
    bool waitForLast(int) override { return true; }
    EmulatorEnd lastEnd() const override { return {}; }
    void whenLastEnds(int, std::function<void(bool)> done) override
    {
        m_done = std::move(done);
        if (m_done)
            m_end.start(0);
    }
    DoneProgramStart()
    {
        m_end.setSingleShot(true);
        QObject::connect(&m_end, &QTimer::timeout, [this] {
            ended.start();
            if (m_done)
                m_done(true);
        });
    }
    QElapsedTimer ended; // since the emulator's (DOSBox's) last end

private:
    QTimer m_end;
    std::function<void(bool)> m_done;
};
class FixedProgramDir final : public ProgramDir {
public:
    QString dosPath() const override { return path; }
    QString path;
};

bool writeCrLf(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A folder of the emulator with its listing and information as a rebuild leaves them, and the
// location file naming it in the program's folder; false when the fixtures are absent.
bool makeEmulator(const QTemporaryDir &emu, const QTemporaryDir &program, const QString &listing, const QString &infoXz,
                  const QString &roms)
{
    if (!writeCrLf(listing, emu.filePath(u"QZFLIST.MGL"_s)))
        return false;
    QProcess xz;
    xz.setStandardOutputFile(emu.filePath(u"QZFINFO.TXT"_s));
    xz.start(u"xz"_s, {u"-dc"_s, infoXz});
    if (!xz.waitForFinished(120'000) || xz.exitCode() != 0)
        return false;
    QFile(emu.filePath(u"MAME.EXE"_s)).open(QIODevice::WriteOnly);
    QDir(emu.path()).mkpath(u"ROMS"_s);
    if (!roms.isEmpty()) {
        for (const QString &zip : QDir(roms).entryList({u"*.zip"_s}, QDir::Files))
            QFile::copy(roms + u'/' + zip, emu.filePath(u"ROMS/"_s + zip));
    }
    const QString emuDir = dos::fromHost(emu.path()) + u'\\';
    QFile location(program.filePath(u"QXCONFIG.CFG"_s));
    if (!location.open(QIODevice::WriteOnly))
        return false;
    location.write("MamePath=" + (emuDir + u"MAME.EXE"_s).toUtf8() +
                   "\r\nMameExec=MAME.EXE\r\nMameDir=" + emuDir.toUtf8() + "\r\n");
    return true;
}

struct Rebuilt {
    bool checked = false;
    double totalMs = 0;       // from the click to the check's end
    double afterEndMs = 0;    // from the emulator's end to the check's end
    std::vector<double> gaps; // the window's thread's, longest first
};

// "Rebuild List" clicked, up to the check's end: a timer on the window's thread ticks every
// millisecond; the longest gap between two ticks is the longest time the window could not answer.
Rebuilt rebuild(FormMain &window, const DoneProgramStart &programStart)
{
    Rebuilt out;
    std::vector<std::pair<double, double>> at; // (gap, when it ended) for KIVREL_BENCH_TRACE
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        out.gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
        at.emplace_back(out.gaps.back(), double(clock.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    const QMetaObject::Connection finished = QObject::connect(&window, &FormMain::romCheckFinished, [&] {
        out.checked = true;
        out.afterEndMs = double(programStart.ended.nsecsElapsed()) / 1e6;
        QCoreApplication::exit(0);
    });
    QTimer click;
    click.setSingleShot(true);
    QObject::connect(&click, &QTimer::timeout, [&] {
        clock.start();
        sinceTick.start();
        ticker.start();
        deadline.start(120'000);
        control<QPushButton>(window, "cmdReBuild")->click(); // the click's own work counts as a gap
        out.gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    click.start(0);
    QCoreApplication::exec();
    ticker.stop();
    QObject::disconnect(finished);
    out.totalMs = double(clock.nsecsElapsed()) / 1e6;
    std::sort(out.gaps.begin(), out.gaps.end(), std::greater<>());
    if (qEnvironmentVariableIsSet("KIVREL_BENCH_TRACE")) {
        for (const auto &[gap, when] : at) {
            if (gap > 10)
                std::printf("  %.1f ms ending at %.0f ms\n", gap, when);
        }
    }
    window.session().database().finish();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMessageBox messageBox;
    bool met = true;

    // The 45k stress listing, rebuilt twice: the first over an empty database, the second over
    // what the first learnt (the old information, check and list are let go as the new ones come,
    // as on a player's machine).
    {
        QTemporaryDir emu, program, data;
        if (!makeEmulator(emu, program, QStringLiteral(KIVREL_LISTFULL_45K), QStringLiteral(KIVREL_LISTINFO_39K),
                          QString())) {
            std::printf("Rebuild: the 45k listing %s or the 39k information %s is absent: skipped.\n",
                        KIVREL_LISTFULL_45K, KIVREL_LISTINFO_39K);
            return 0;
        }
        DoneProgramStart programStart;
        FixedProgramDir programDir;
        programDir.path = dos::fromHost(program.path());
        FormMain window(Platform{&messageBox, nullptr, &programStart, &programDir, data.path()});
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
        for (const char *which : {"first", "second"}) {
            const Rebuilt r = rebuild(window, programStart);
            const double longest = r.gaps.empty() ? 0 : r.gaps.front();
            met = met && r.checked && longest <= kTargetMs;
            std::printf("The %s rebuild of 45k titles with 39k games' information (%s), %.0f ms to the check's "
                        "end, %zu ticks\n",
                        which, r.checked ? "checked" : "NOT finished", r.totalMs, r.gaps.size());
            std::printf("  %-58s %7.1f ms  (target <= %.0f ms)  %s\n",
                        "longest time the window's thread did not answer", longest, kTargetMs,
                        longest <= kTargetMs ? "met" : "MISSED");
            std::printf("  the five longest:");
            for (std::size_t i = 0; i < std::min<std::size_t>(5, r.gaps.size()); ++i)
                std::printf(" %.1f", r.gaps[i]);
            std::printf(" ms\n");
        }
    }

    // The real DOS build 0.37b16 (3,008 games, its information and 16 ROM sets): what it takes,
    // once DOSBox has ended, to read its listing and information, store them and check every set.
    {
        QTemporaryDir emu, program, data;
        if (!makeEmulator(emu, program, QStringLiteral(KIVREL_DOS037) + u"/output/listfull.txt"_s,
                          QStringLiteral(KIVREL_DOS037) + u"/output/listinfo.txt.xz"_s,
                          QStringLiteral(KIVREL_DOS037) + u"/ROMS"_s)) {
            std::printf("Rebuild: the 0.37b16 outputs in %s are absent: skipped.\n", KIVREL_DOS037);
        } else {
            DoneProgramStart programStart;
            FixedProgramDir programDir;
            programDir.path = dos::fromHost(program.path());
            FormMain window(Platform{&messageBox, nullptr, &programStart, &programDir, data.path()});
            window.Form_Load();
            window.show();
            QCoreApplication::processEvents();
            const Rebuilt r = rebuild(window, programStart);
            const double longest = r.gaps.empty() ? 0 : r.gaps.front();
            met = met && r.checked && r.afterEndMs <= kDosTargetMs && longest <= kTargetMs;
            std::printf("The rebuild of the DOS build 0.37b16 (%s)\n", r.checked ? "checked" : "NOT finished");
            std::printf("  %-58s %7.1f ms  (target <= %.0f ms)  %s\n",
                        "listing and information read, stored, checked after DOSBox", r.afterEndMs, kDosTargetMs,
                        r.checked && r.afterEndMs <= kDosTargetMs ? "met" : "MISSED");
            std::printf("  %-58s %7.1f ms  (target <= %.0f ms)  %s\n",
                        "longest time the window's thread did not answer", longest, kTargetMs,
                        longest <= kTargetMs ? "met" : "MISSED");
        }
    }
    std::printf("  %-58s %s\n", "every rebuild within its targets", met ? "met" : "MISSED");
    return 0;
}
