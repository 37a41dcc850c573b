// The full-screen view at real size: one step (Down or Page Down, and back) through the 45,000
// titles of the listing, the repaint included, with the desktop window's selection of the game
// behind it, and the same step with a selection that finds no catalogue (the view's own part).

#include "controls.h"
#include "platform/dospath.h"
#include "platform/services.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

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
// Starts nothing and reports the last program as already ended: waitForLast returns true at once,
// and whenLastEnds calls its callback inside the call itself, if there is one.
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
// path is filled in by makeEnv, before the window that asks for it is built.
class FixedProgramDir final : public ProgramDir {
public:
    QString dosPath() const override { return path; }
    QString path;
};

// Members are destroyed in reverse order, so the window goes before the services it points to and
// before the folders it reads.
struct Env {
    QTemporaryDir emu, program, empty;
    QuietMessageBox messageBox;
    NoProgramStart programStart;
    FixedProgramDir programDir;
    std::unique_ptr<FormMain> window;
    QString emuDir, emptyDir;
};
Env *g_env = nullptr;

std::unique_ptr<Env> makeEnv()
{
    QFile fixture(QStringLiteral(KIVREL_LISTFULL_45K));
    if (!fixture.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = fixture.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    auto env = std::make_unique<Env>();
    QFile catalogue(env->emu.filePath(u"QZFLIST.MGL"_s));
    if (!catalogue.open(QIODevice::WriteOnly) || catalogue.write(bytes) != bytes.size())
        return nullptr;
    catalogue.close();
    env->emuDir = dos::fromHost(env->emu.path()) + u'\\';
    env->emptyDir = dos::fromHost(env->empty.path()) + u'\\';
    env->programDir.path = dos::fromHost(env->program.path());
    QFile location(env->program.filePath(u"QXCONFIG.CFG"_s));
    if (!location.open(QIODevice::WriteOnly))
        return nullptr;
    location.write("MamePath=" + (env->emuDir + u"MAME.EXE"_s).toUtf8() +
                   "\r\nMameExec=MAME.EXE\r\nMameDir=" + env->emuDir.toUtf8() + "\r\n");
    location.close();
    env->window = std::make_unique<FormMain>(
        Platform{&env->messageBox, nullptr, &env->programStart, &env->programDir, QString()});
    env->window->Form_Load();
    env->window->show();
    // The catalogue is read on a worker and taken in when read.
    QListView *games = control<QListView>(env->window, "listGames");
    QDeadlineTimer listed(30'000);
    while (games->model()->rowCount() == 0 && !listed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The view open in the middle of the list.
    games->setCurrentIndex(games->model()->index(games->model()->rowCount() / 2, 0));
    control<FullScreenView>(env->window, "fullScreenView")->open();
    QCoreApplication::processEvents();
    return env;
}

// One press on the view's list, then the repaint it asks for.
void press(Qt::Key key)
{
    FullScreenView &view = *control<FullScreenView>(g_env->window, "fullScreenView");
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the selection's work falls inside the
    // measured step.
    QCoreApplication::sendEvent(view.list(), &event);
    // repaint() paints at once, where update() would leave the painting to an event loop that does
    // not run here.
    view.repaint();
}

// state.range(0): 0 a row, 1 a page; state.range(1): 1 the desktop selection reads the catalogue
// as it does today, 0 it finds none (the view's own part).
void BM_FullScreenStep(benchmark::State &state)
{
    if (!g_env) {
        state.SkipWithError("the 45k listing ../shared/fixtures/listfull-45k.txt is absent: skipped");
        return;
    }
    // The session's location is copied, given the folder for this case and set back before the
    // loop, so the switch is not measured.
    Location location = g_env->window->session().location();
    location.dir = state.range(1) ? g_env->emuDir : g_env->emptyDir;
    g_env->window->session().setLocation(location);
    const Qt::Key forward = state.range(0) ? Qt::Key_PageDown : Qt::Key_Down;
    const Qt::Key back = state.range(0) ? Qt::Key_PageUp : Qt::Key_Up;
    bool there = false;
    // Read afresh on each run, because a run with an odd number of steps leaves the list one step
    // further on.
    const int start = control<FullScreenView>(g_env->window, "fullScreenView")->list()->currentIndex().row();
    for (auto _ : state) {
        press(there ? back : forward);
        there = !there;
    }
    // Only an even number of steps must end on the starting row. After three steps (forward, back,
    // forward) there is true and the difference is expected.
    const int row = control<FullScreenView>(g_env->window, "fullScreenView")->list()->currentIndex().row();
    if (row != start && !there)
        state.SkipWithError("the steps did not come back to their row");
    state.counters["rows"] = double(control<QListView>(g_env->window, "listGames")->model()->rowCount());
}

// Four cases: row and page, each with and without the catalogue.
BENCHMARK(BM_FullScreenStep)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"page", "catalogue"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Declared after app, so the window is destroyed while the application still exists.
    std::unique_ptr<Env> env = makeEnv();
    g_env = env.get();
    if (g_env)
        std::printf("Listing: %s, %d titles\n", KIVREL_LISTFULL_45K,
                    control<QListView>(g_env->window, "listGames")->model()->rowCount());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_env = nullptr;
    return 0;
}
