// The window's thread during a rebuild at real size: the 45,000-title listing and the 39,000 games'
// information, as the emulator would have written them, taken in by "Rebuild List" (the listing
// read and shown, the information read, stored and every set checked). A timer on the window's
// thread ticks every millisecond; the longest gap between two ticks is the longest time the window
// could not answer. The emulator's part (DOSBox) is left out: its files are in place before the
// click. It rebuilds twice: once with nothing known before, once over what the first rebuild
// learnt.
//
// The fixtures are ../shared/fixtures/listfull-45k.txt and listinfo-39k.txt.xz beside the project.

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

class QuietMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool ask(const QString &, const QString &) override { return true; } // OK in "ReBuilding List!"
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
            if (m_done)
                m_done(true);
        });
    }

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir emu, program, data;
    if (!writeCrLf(QStringLiteral(KIVREL_LISTFULL_45K), emu.filePath(u"QZFLIST.MGL"_s))) {
        std::printf("Rebuild: the 45k listing %s is absent: skipped.\n", KIVREL_LISTFULL_45K);
        return 0;
    }
    QProcess xz;
    xz.setStandardOutputFile(emu.filePath(u"QZFINFO.TXT"_s));
    xz.start(u"xz"_s, {u"-dc"_s, QStringLiteral(KIVREL_LISTINFO_39K)});
    if (!xz.waitForFinished(120'000) || xz.exitCode() != 0) {
        std::printf("Rebuild: the 39k information %s is absent: skipped.\n", KIVREL_LISTINFO_39K);
        return 0;
    }
    QFile(emu.filePath(u"MAME.EXE"_s)).open(QIODevice::WriteOnly);
    QDir(emu.path()).mkpath(u"ROMS"_s);
    const QString emuDir = dos::fromHost(emu.path()) + u'\\';
    QFile location(program.filePath(u"QXCONFIG.CFG"_s));
    if (!location.open(QIODevice::WriteOnly))
        return 1;
    location.write("MamePath=" + (emuDir + u"MAME.EXE"_s).toUtf8() +
                   "\r\nMameExec=MAME.EXE\r\nMameDir=" + emuDir.toUtf8() + "\r\n");
    location.close();

    QuietMessageBox messageBox;
    DoneProgramStart programStart;
    FixedProgramDir programDir;
    programDir.path = dos::fromHost(program.path());
    FormMain window(Platform{&messageBox, nullptr, &programStart, &programDir, data.path()});
    window.Form_Load();
    window.show();
    QCoreApplication::processEvents();

    // Two rebuilds: the first over an empty database, the second over what the first learnt (the
    // old information, check and list are let go as the new ones come, as on a player's machine).
    bool met = true;
    for (const char *which : {"first", "second"}) {
        // The ticks, from the click to the end of the check.
        std::vector<double> gaps;
        std::vector<std::pair<double, double>> at; // (gap, when it ended) for KIVREL_BENCH_TRACE
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
            at.emplace_back(gaps.back(), double(clock.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        bool checked = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        const QMetaObject::Connection finished = QObject::connect(&window, &FormMain::romCheckFinished, [&] {
            checked = true;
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
            gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        click.start(0);
        QCoreApplication::exec();
        ticker.stop();
        QObject::disconnect(finished);
        const double totalMs = double(clock.nsecsElapsed()) / 1e6;
        std::sort(gaps.begin(), gaps.end(), std::greater<>());
        const double longest = gaps.empty() ? 0 : gaps.front();
        met = met && checked && longest <= kTargetMs;
        std::printf("The %s rebuild of 45k titles with 39k games' information (%s), %.0f ms to the check's end, "
                    "%zu ticks\n",
                    which, checked ? "checked" : "NOT finished", totalMs, gaps.size());
        std::printf("  %-58s %7.1f ms  (target <= %.0f ms)  %s\n", "longest time the window's thread did not answer",
                    longest, kTargetMs, longest <= kTargetMs ? "met" : "MISSED");
        std::printf("  the five longest:");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, gaps.size()); ++i)
            std::printf(" %.1f", gaps[i]);
        std::printf(" ms\n");
        if (qEnvironmentVariableIsSet("KIVREL_BENCH_TRACE")) {
            for (const auto &[gap, when] : at) {
                if (gap > 10)
                    std::printf("  %.1f ms ending at %.0f ms\n", gap, when);
            }
        }
        window.session().database().finish();
    }
    std::printf("  %-58s %s\n", "both rebuilds within the target", met ? "met" : "MISSED");
    return 0;
}
