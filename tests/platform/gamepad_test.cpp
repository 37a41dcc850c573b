// The gamepads through SDL's game controller API, on SDL's virtual pad: which press gives which
// action, the repeat of a held move, the stick's dead zone, presses from before the listening,
// and pads plugged in and pulled out.

#include "platform/gamepad.h"
#include "support/virtualpad.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kivrel;
using namespace kivrel::test;

namespace {

using Actions = std::vector<PadAction>;

class PadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(reader.available()) << reader.problem().toStdString();
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->plugged()) << VirtualPad::error();
        reader.startListening();
        ASSERT_EQ(reader.padCount(), 1) << "the virtual pad is not opened as a game controller";
    }

    PadReader reader;
    std::unique_ptr<VirtualPad> pad;
};

struct Press {
    const char *name;
    SDL_GameControllerButton button;
    PadAction action;
};

} // namespace

TEST_F(PadTest, EachButtonGivesItsActionOncePerPress)
{
    for (const Press &p :
         {Press{"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, PadAction::Up},
          Press{"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadAction::Down},
          Press{"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadAction::PageUp},
          Press{"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadAction::PageDown},
          Press{"A", SDL_CONTROLLER_BUTTON_A, PadAction::Run}, Press{"B", SDL_CONTROLLER_BUTTON_B, PadAction::Back},
          Press{"Y", SDL_CONTROLLER_BUTTON_Y, PadAction::Favourite},
          Press{"Start", SDL_CONTROLLER_BUTTON_START, PadAction::Open},
          Press{"X", SDL_CONTROLLER_BUTTON_X, PadAction::Random}}) {
        SCOPED_TRACE(p.name);
        pad->press(p.button);
        EXPECT_EQ(reader.poll(1000), Actions{p.action});
        EXPECT_EQ(reader.poll(1016), Actions{}) << "held: nothing new before the repeat";
        pad->release(p.button);
        EXPECT_EQ(reader.poll(1032), Actions{});
    }
    // Back and the right stick's press are nobody's.
    pad->press(SDL_CONTROLLER_BUTTON_BACK);
    pad->press(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    EXPECT_EQ(reader.poll(2000), Actions{});
}

TEST_F(PadTest, AHeldMoveRepeatsLikeAKeyAndAHeldButtonDoesNot)
{
    pad->press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad->press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(reader.poll(0), (Actions{PadAction::Down, PadAction::Run}));
    EXPECT_EQ(reader.poll(PadReader::kRepeatDelayMs - 1), Actions{});
    EXPECT_EQ(reader.poll(PadReader::kRepeatDelayMs), Actions{PadAction::Down});
    EXPECT_EQ(reader.poll(PadReader::kRepeatDelayMs + PadReader::kRepeatEveryMs - 1), Actions{});
    EXPECT_EQ(reader.poll(PadReader::kRepeatDelayMs + PadReader::kRepeatEveryMs), Actions{PadAction::Down});
    // A look that comes late (a busy window) repeats once, then the pace goes on from there.
    EXPECT_EQ(reader.poll(3000), Actions{PadAction::Down});
    EXPECT_EQ(reader.poll(3000 + PadReader::kRepeatEveryMs - 1), Actions{});
    EXPECT_EQ(reader.poll(3000 + PadReader::kRepeatEveryMs), Actions{PadAction::Down});
    // Let go and pressed again: at once, with the delay again.
    pad->release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(reader.poll(3100), Actions{});
    pad->press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(reader.poll(3116), Actions{PadAction::Down});
    EXPECT_EQ(reader.poll(3116 + PadReader::kRepeatEveryMs), Actions{});
}

TEST_F(PadTest, TheStickMovesOutsideItsDeadZoneWithoutFlickering)
{
    struct Step {
        int y;
        Actions expected;
    };
    qint64 now = 0;
    for (const Step &s : {Step{8000, {}},                 // resting off centre: nothing
                          Step{20000, {PadAction::Down}}, // pushed down
                          Step{12000, {}},                // eased back a little: still held, no new press
                          Step{5000, {}},                 // back in the dead zone: let go
                          Step{12000, {}},                // not far enough for a new press
                          Step{-20000, {PadAction::Up}},  // pushed up
                          Step{-32768, {}},               // all the way: still the same press
                          Step{0, {}}}) {
        SCOPED_TRACE(s.y);
        pad->stickY(s.y);
        now += 16;
        EXPECT_EQ(reader.poll(now), s.expected);
    }
    // Held up, it repeats like the d-pad.
    pad->stickY(-30000);
    EXPECT_EQ(reader.poll(1000), Actions{PadAction::Up});
    EXPECT_EQ(reader.poll(1000 + PadReader::kRepeatDelayMs), Actions{PadAction::Up});
}

TEST_F(PadTest, APressHeldWhenListeningStartsActsOnlyOnceLetGoAndPressedAgain)
{
    // A held while DOSBox had the game, still held when Kivrel is back.
    pad->press(SDL_CONTROLLER_BUTTON_A);
    pad->press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    reader.startListening();
    EXPECT_EQ(reader.poll(0), Actions{});
    EXPECT_EQ(reader.poll(2000), Actions{}) << "no repeat of a press that was not Kivrel's";
    pad->release(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(reader.poll(2016), Actions{});
    pad->press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(reader.poll(2032), Actions{PadAction::Run});
}

TEST(Pads, APadPluggedInOrPulledOutWhileRunningIsPickedUpOrDropped)
{
    PadReader reader;
    ASSERT_TRUE(reader.available()) << reader.problem().toStdString();
    reader.startListening();
    const int before = reader.padCount(); // a real pad on this machine counts too
    auto first = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->plugged()) << VirtualPad::error();
    EXPECT_TRUE(reader.followPlugging());
    EXPECT_EQ(reader.padCount(), before + 1);
    VirtualPad second;
    EXPECT_EQ(reader.poll(0), Actions{});
    EXPECT_EQ(reader.padCount(), before + 2);

    // Either pad drives; the one pulled out no longer counts.
    second.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(reader.poll(16), Actions{PadAction::Back});
    second.release(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(reader.poll(32), Actions{});
    first->press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(reader.poll(48), Actions{PadAction::Back});
    first.reset();
    EXPECT_EQ(reader.poll(64), Actions{});
    EXPECT_EQ(reader.padCount(), before + 1);
    second.unplug();
    EXPECT_TRUE(reader.followPlugging());
    EXPECT_EQ(reader.padCount(), before);
    EXPECT_FALSE(reader.followPlugging());
}
