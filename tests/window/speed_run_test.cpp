// How fast a game runs, end to end through the real DOSBox, headless: the stand-in prints the rate
// it ran at as the emulator does, the rebuild brought the game's refresh rate, and the details
// show the share of full speed with the build and DOSBox's settings; a game given DOSBox settings
// of its own starts with them and another game does not; the speed outlives a restart.

#include "platform/dosbox.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QListView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString demoFolder = QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME");

// The real DOSBox, with what each start was given kept.
class KeptStarts final : public ProgramStart {
public:
    explicit KeptStarts(ProgramStart &inner) : m_inner(inner) {}
    using ProgramStart::start;
    void start(const DosCommand &command, WindowStyle style, const StartSetup &setup) override
    {
        setups.push_back(setup);
        m_inner.start(command, style, setup);
    }
    bool waitForLast(int timeoutMs) override { return m_inner.waitForLast(timeoutMs); }
    void whenLastEnds(int timeoutMs, std::function<void(bool)> done) override
    {
        m_inner.whenLastEnds(timeoutMs, std::move(done));
    }
    EmulatorEnd lastEnd() const override { return m_inner.lastEnd(); }
    std::vector<StartSetup> setups;

private:
    ProgramStart &m_inner;
};

// The [cpu] lines of a start's DOSBox configuration.
QStringList cpuLines(const StartSetup &setup)
{
    QStringList lines;
    bool inCpu = false;
    for (const QString &line : setup.configuration) {
        if (line.startsWith(u'['))
            inCpu = line == u"[cpu]"_s;
        else if (inCpu)
            lines.append(line);
    }
    return lines;
}

class SpeedThroughDosBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP() << "dosbox is not installed: the runs through DOSBox are skipped";
        ASSERT_TRUE(QFileInfo::exists(demoFolder + u"/MAME.EXE"_s)) << "the demo emulator was not built";
        options = headlessDosBox(tmp);
        dosbox = std::make_unique<DosBoxProgramStart>(options);
        starts = std::make_unique<KeptStarts>(*dosbox);
        ASSERT_TRUE(copyTree(demoFolder, h.emu.host(u"MAME"_s)));
    }

    void TearDown() override
    {
        w.reset();
        if (dosbox && !dosbox->waitForLast(0))
            ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    }

    void makeWindow()
    {
        w = std::make_unique<FormMain>(
            Platform{&h.messageBox, &h.fileDialog, starts.get(), &h.programDir, h.platform().dataDir});
        fillNumericLists(*w);
    }

    void select(const QString &title)
    {
        const int row = int(w->session().games().shownTitles().indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        control<QListView>(w, "listGames")->setCurrentIndex(w->session().games().index(row));
    }

    QString speedShown() const { return control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Speed); }

    // Runs the selected game and the event loop until DOSBox has ended and the game's end is taken.
    void play()
    {
        const std::size_t before = starts->setups.size();
        w->menuRun_Click();
        ASSERT_EQ(starts->setups.size(), before + 1) << h.messageBox.texts().join(u'\n').toStdString();
        QSignalSpy recorded(&w->session().records(), &PlayerRecords::recordsChanged);
        ASSERT_TRUE(recorded.wait(30000)) << "the game did not end";
        EXPECT_TRUE(dosbox->waitForLast(1000));
        EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
    }

    // Runs the event loop until the details show this speed, at most a few seconds.
    bool waitForSpeed(const QString &text)
    {
        QDeadlineTimer deadline(10000);
        while (speedShown() != text && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        return speedShown() == text;
    }

    TempDosDir tmp;
    Harness h;
    DosBoxProgramStart::Options options;
    std::unique_ptr<DosBoxProgramStart> dosbox;
    std::unique_ptr<KeptStarts> starts;
    std::unique_ptr<FormMain> w;
};

} // namespace

TEST_F(SpeedThroughDosBox, APlayShowsItsSpeedAGameRunsWithItsOwnCyclesAndTheSpeedOutlivesARestart)
{
    makeWindow();
    h.fileDialog.choices.push_back(h.emu.dos(u"MAME/MAME.EXE"_s));
    w->cmdSetPath_Click();
    waitForList(w);
    QSignalSpy checked(w.get(), &FormMain::romCheckFinished);
    w->cmdReBuild_Click(); // the information, with each game's refresh rate
    waitForList(w);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the ROM check did not end";
    h.messageBox.shown.clear();

    const QString pacman = u"\"Pac-Man (Midway)\""_s;
    select(pacman);
    EXPECT_EQ(speedShown(), u"not measured yet"_s);
    // The emulator ran at half of pacman's 60.606060 frames a second.
    h.emu.write(u"MAME/FPS.TXT"_s, "30.303030\r\n");
    play();
    EXPECT_TRUE(waitForSpeed(u"50% (0.37b16, cycles max)"_s)) << speedShown().toStdString();
    EXPECT_EQ(cpuLines(starts->setups.back()), (QStringList{u"core=auto"_s, u"cputype=auto"_s, u"cycles=max"_s}));

    // pacman gets fixed cycles, the dynamic core and a frameskip of its own on the Misc page.
    QTest::keyClick(control<QComboBox>(w, "cmbOptionsForMisc"), Qt::Key_Down);
    auto *cycles = control<QComboBox>(w, "cmbDosBoxCycles");
    ASSERT_TRUE(cycles->isEnabled());
    QTest::keyClick(cycles, Qt::Key_End); // "fixed"
    auto *fixed = control<QSpinBox>(w, "spnDosBoxCycles");
    ASSERT_TRUE(fixed->isEnabled());
    fixed->setValue(12000);
    emit fixed->editingFinished();
    QTest::keyClick(control<QComboBox>(w, "cmbDosBoxCore"), Qt::Key_Down); // "dynamic"
    auto *frameskip = control<QComboBox>(w, "cmbFrameskip");
    QTest::keyClick(frameskip, Qt::Key_Down); // 0
    QTest::keyClick(frameskip, Qt::Key_Down); // 1
    QTest::keyClick(frameskip, Qt::Key_Down); // 2
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::DosBox),
              u"own (cycles 12000, core dynamic, frameskip 2)"_s);

    // An emulator that printed no rate (it ended before a frame) leaves the speed as it was.
    h.emu.write(u"MAME/FPS.TXT"_s, "");
    play();
    EXPECT_EQ(cpuLines(starts->setups.back()),
              (QStringList{u"core=dynamic"_s, u"cputype=auto"_s, u"cycles=fixed 12000"_s}));
    EXPECT_TRUE(h.emu.read(u"MAME/LASTRUN.TXT"_s).endsWith(" pacman -frameskip 2 -soundcard 1\r\n"));
    EXPECT_EQ(speedShown(), u"50% (0.37b16, cycles max)"_s);

    // Its own settings are its own: its clone starts as every game does.
    h.emu.write(u"MAME/FPS.TXT"_s, "60.606060\r\n");
    select(u"\"Ms. Pac-Man\""_s);
    play();
    EXPECT_EQ(cpuLines(starts->setups.back()), (QStringList{u"core=auto"_s, u"cputype=auto"_s, u"cycles=max"_s}));
    EXPECT_TRUE(h.emu.read(u"MAME/LASTRUN.TXT"_s).endsWith(" mspacman -soundcard 1\r\n"));
    EXPECT_TRUE(waitForSpeed(u"100% (0.37b16, cycles max)"_s)) << speedShown().toStdString();

    // pacman again, now at 58.18 frames a second with its own settings.
    h.emu.write(u"MAME/FPS.TXT"_s, "58.181818\r\n");
    select(pacman);
    play();
    EXPECT_TRUE(waitForSpeed(u"96% (0.37b16, cycles 12000, core dynamic, frameskip 2)"_s))
        << speedShown().toStdString();

    // A new start of the program: the speeds, the build they were measured with and pacman's own
    // settings are still there, in the details and the full-screen view.
    w.reset();
    makeWindow();
    w->Form_Load();
    waitForList(w);
    w->session().database().finish();
    select(pacman);
    EXPECT_TRUE(waitForSpeed(u"96% (0.37b16, cycles 12000, core dynamic, frameskip 2)"_s))
        << speedShown().toStdString();
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::DosBox),
              u"own (cycles 12000, core dynamic, frameskip 2)"_s);
    const GameDetails large = sessionDetails(w->session(), control<QListView>(w, "listGames")->currentIndex());
    EXPECT_NE(std::find(large.lines.begin(), large.lines.end(),
                        std::pair(u"Speed:"_s, u"96% (0.37b16, cycles 12000, core dynamic, frameskip 2)"_s)),
              large.lines.end());
    // The list ordered slowest first, and only the slow ones.
    w->session().records().setOrder(GameModel::Order::Slowest);
    EXPECT_EQ(w->session().games().shownTitles().mid(0, 2), (QStringList{pacman, u"\"Ms. Pac-Man\""_s}));
}
