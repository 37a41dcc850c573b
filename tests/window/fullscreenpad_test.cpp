// The full-screen view on a gamepad alone (SDL's virtual pad, no hardware): Start opens it, the
// d-pad moves with a key's repeat, the shoulder pages, A runs, B goes back, Y asks for the
// favourite mark; a failed start's message closes with A; nothing acts while a game runs.

#include "platform/gamepad.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "support/virtualpad.h"
#include "window/catalogueenv.h"
#include "window/fullscreenview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// A shown, active desktop window with its view driven by the gamepads, and one virtual pad
// plugged in after the window started.
class PadRoad : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        ASSERT_TRUE(pads.available()) << pads.problem().toStdString();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/pacman.zip"_s, "zip");
        h.emu.write(u"ROMS/galaga.zip"_s, "zip");
        control<QListWidget>(w, "listMain")->setCurrentRow(0);
        w->ShowAllGames();
        test::waitForList(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; }));
        view = control<FullScreenView>(w, "fullScreenView");
        view->attachGamepads(&pads);
        ASSERT_TRUE(pads.isListening()) << "Kivrel is the active program";
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->plugged()) << VirtualPad::error();
        ASSERT_TRUE(QTest::qWaitFor([this] { return pads.padCount() >= 1; })) << "the pad plugged in is picked up";
    }

    // A short press, as a thumb gives it: a few of the pads' looks down, then up.
    void tap(SDL_GameControllerButton button)
    {
        pad->press(button);
        QTest::qWait(4 * Gamepads::kPollEveryMs);
        pad->release(button);
        QTest::qWait(3 * Gamepads::kPollEveryMs);
    }
    QString current() const { return view->list()->currentIndex().data().toString(); }

    Gamepads pads;
    std::unique_ptr<VirtualPad> pad;
    FullScreenView *view = nullptr;
};

} // namespace

TEST_F(PadRoad, StartOpensTheViewThePadMovesRunsAndGoesBack)
{
    select(kMsPacMan);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(h.programStart.started.empty()) << "A on the desktop window does not run";
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == view; }));
    EXPECT_EQ(current(), kMsPacMan);

    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(current(), kPacMan);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"pacman"_s);
    // Held, the d-pad repeats: three rows up in well under a second, to the first game.
    pad->press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    QTest::qWait(int(PadReader::kRepeatDelayMs + 4 * PadReader::kRepeatEveryMs));
    pad->release(SDL_CONTROLLER_BUTTON_DPAD_UP);
    QTest::qWait(3 * Gamepads::kPollEveryMs);
    EXPECT_EQ(current(), kGalaga88);
    // The stick moves too; the right shoulder pages to the end of this short list.
    pad->stickY(30000);
    QTest::qWait(4 * Gamepads::kPollEveryMs);
    pad->stickY(0);
    QTest::qWait(3 * Gamepads::kPollEveryMs);
    EXPECT_EQ(current(), kGalaga);
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(view->list()->currentIndex().row(), 5);
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(view->list()->currentIndex().row(), 0);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(current(), kGalaga);

    // Y asks for the favourite mark of the game selected.
    QSignalSpy favourite(view, &FullScreenView::favouriteToggleWanted);
    tap(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_EQ(favourite.size(), 1);
    EXPECT_EQ(favourite.front().front().toModelIndex().data().toString(), kGalaga);

    // A runs it with the saved options; the view is back when DOSBox ends.
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(h.programStart.started[0].first, w->session().mameDir() + u"RUNMAME.BAT galaga"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == view; }));
    EXPECT_EQ(current(), kGalaga);

    // B goes back to the desktop window at the same game.
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(view->isOpen());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(control<QListView>(w, "listGames")->currentIndex().data().toString(), kGalaga);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"galaga"_s);
}

TEST_F(PadRoad, AFailedStartIsClosedWithAAndNothingActsWhileAGameRuns)
{
    select(kGalaga);
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(view->isOpen());
    h.programStart.end =
        EmulatorEnd{1, "galaga.3p NOT FOUND\r\nERROR: required files are missing, the game cannot be run.\r\n", false};
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->shownMessage().isEmpty(); }));
    EXPECT_TRUE(view->shownMessage().startsWith(u"\"Galaga\" (galaga) did not start."_s))
        << view->shownMessage().toStdString();
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(current(), kGalaga) << "the message first";
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(view->shownMessage(), QString());
    EXPECT_EQ(h.programStart.started.size(), 1u) << "the A that closed the message ran nothing";
    EXPECT_TRUE(view->isOpen());

    // While DOSBox has the game, the pad's presses are the game's.
    h.programStart.end = {};
    h.programStart.waitResult = false; // the game still runs
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(current(), kGalaga);
    EXPECT_TRUE(view->isOpen());
    // It has ended: the pad is Kivrel's again.
    h.programStart.waitResult = true;
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(current(), kGalaga);
}

TEST_F(PadRoad, APadPulledOutIsDroppedAndOnePluggedInDrives)
{
    const int before = pads.padCount();
    QSignalSpy changed(&pads, &Gamepads::padsChanged);
    pad.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads.padCount() == before - 1; }));
    EXPECT_GE(changed.size(), 1);
    pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads.padCount() == before; }));
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(view->isOpen());
}

// Without a pad nothing is looked at, so that Kivrel does not wake while it rests; a pad plugged
// in starts the looks at once, and answers as before; pulled out, the looks stop again.
TEST(PadLooks, RunOnlyWhileAPadIsOpenAndKivrelListens)
{
    Gamepads pads;
    ASSERT_TRUE(pads.available()) << pads.problem().toStdString();
    pads.setListening(true);
    if (pads.padCount() > 0)
        GTEST_SKIP() << "a pad is plugged into this machine";
    EXPECT_FALSE(pads.isPolling()) << "no pad: nothing to look at";
    EXPECT_FALSE(pads.isSettling());

    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << VirtualPad::error();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads.padCount() == 1; })) << "the pad plugged in is picked up";
    EXPECT_TRUE(pads.isPolling());
    QSignalSpy actions(&pads, &Gamepads::action);
    pad->press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return actions.size() == 1; }));
    EXPECT_EQ(actions.front().front().value<PadAction>(), PadAction::Run);
    pad->release(SDL_CONTROLLER_BUTTON_A);

    // Another program active: nothing looks, pad or not.
    pads.setListening(false);
    EXPECT_FALSE(pads.isPolling());
    pads.setListening(true);
    EXPECT_TRUE(pads.isPolling());

    pad.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads.padCount() == 0; }));
    EXPECT_FALSE(pads.isPolling()) << "the last pad pulled out";
    EXPECT_FALSE(pads.isSettling());
}

// A real pad shows first as a device node of the system; it can be opened a moment later. A
// change of the devices' folder is followed by a few looks, which stop when they find nothing.
TEST(PadLooks, AChangeOfTheInputDevicesIsFollowedByAFewLooksOnly)
{
    QTemporaryDir devices;
    Gamepads pads(nullptr, devices.path());
    ASSERT_TRUE(pads.available()) << pads.problem().toStdString();
    pads.setListening(true);
    if (pads.padCount() > 0)
        GTEST_SKIP() << "a pad is plugged into this machine";
    EXPECT_FALSE(pads.isSettling());
    QFile node(devices.filePath(u"event7"_s));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads.isSettling(); })) << "a device came: looked for";
    EXPECT_FALSE(pads.isPolling());
    const int settleMs = Gamepads::kSettleLooks * Gamepads::kSettleEveryMs;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pads.isSettling(); }, settleMs + 2000)) << "no pad came: the looks end";
    EXPECT_FALSE(pads.isPolling());
    // Not listening (another program active), a change is not followed.
    pads.setListening(false);
    ASSERT_TRUE(node.remove());
    QTest::qWait(100);
    EXPECT_FALSE(pads.isSettling());
}
