// How fast a play ran: the rate the emulator printed at its end, as a share of the game's refresh
// rate.

#include "catalogue/playspeed.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

// Checks the path from an emulator's printed output to the words shown for a play's speed.
// averageFpsIn takes the rate from the text, speedShare divides it by the game's refresh rate, and
// speedPercent and speedText word the share. An empty optional stands for "no usable rate" and
// passes through the first two steps, so a caller tests for a value before wording it. Each test
// feeds literal values, so a failure points at one step.
TEST(PlaySpeed, TheRateIsReadFromTheLastLineThatGivesOne)
{
    struct Row {
        const char *name;
        QByteArray output;
        std::optional<double> rate;
    };
    // The label must begin a line in this exact case, and the number must be finite, above zero
    // and plausible. The last row shows that a final line without a line end still counts: the cut
    // "age FPS: 12.0" is passed over and 61.0 is read.
    const Row rows[] = {
        // As the DOS build prints it, back in text mode after the game (printf "%f", CR LF).
        {"the real line", "Average FPS: 60.606061\r\n", 60.606061},
        {"after the game's other words",
         "loading rom 0: pacman.6e\rloading rom 1: pacman.6f\r\nThere are known problems with this game\r\n"
         "Average FPS: 57.312345\r\n",
         57.312345},
        {"a later build's frame count", "Average FPS: 59.940060 (1834 frames)\n", 59.94006},
        {"no line: ended before a frame", "ERROR: required files are missing, the game cannot be run.\r\n", {}},
        {"nothing written", "", {}},
        {"no rate", "Average FPS: \r\n", {}},
        {"not a number", "Average FPS: fast\r\n", {}},
        {"infinite: no time passed", "Average FPS: inf\r\n", {}},
        {"not a number from C", "Average FPS: nan\r\n", {}},
        {"nothing shown", "Average FPS: 0.000000\r\n", {}},
        {"below nothing", "Average FPS: -3.000000\r\n", {}},
        {"beyond any game", "Average FPS: 250000.000000\r\n", {}},
        {"another program's words", "Your Average FPS: 60\r\nAVERAGE FPS: 60\r\n", {}},
        {"several: the last", "Average FPS: 30.000000\r\nAverage FPS: 45.500000\r\n", 45.5},
        {"several, the last garbage: the last that is a rate", "Average FPS: 45.500000\r\nAverage FPS: ???\r\n", 45.5},
        {"cut mid-line by the mirror's ring", "age FPS: 12.0\r\nAverage FPS: 61.000000", 61.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<double> rate = averageFpsIn(row.output);
        // ASSERT, not EXPECT: it leaves the test on a mismatch, so the expected value below is
        // never dereferenced while empty.
        ASSERT_EQ(rate.has_value(), row.rate.has_value());
        if (rate) {
            EXPECT_DOUBLE_EQ(*rate, *row.rate);
        }
    }
}

TEST(PlaySpeed, TheShareIsTheRateOverTheGamesRefreshRateUncapped)
{
    struct Row {
        std::optional<double> rate;
        double refresh;
        std::optional<double> share;
        // Compared only where a share is expected; the other rows leave it null.
        QString shown;
    };
    // A refresh rate of 0, -60 or 5000 gives no share even with a good rate of 60.
    const Row rows[] = {
        {60.606061, 60.606060, 1.0, u"100%"_s},
        {30.303030, 60.606060, 0.5, u"50%"_s},
        {54.0, 60.0, 0.9, u"90%"_s},
        // Faster than the game (the emulator unthrottled): what it did, not capped.
        {151.515150, 60.606060, 2.5, u"250%"_s},
        {{}, 60.606060, {}, {}}, // no rate printed
        {60.0, 0, {}, {}},       // the information gives no refresh rate
        {60.0, -60.0, {}, {}},   // nor one that can be
        {60.0, 5000.0, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.refresh);
        const std::optional<double> share = speedShare(row.rate, row.refresh);
        ASSERT_EQ(share.has_value(), row.share.has_value());
        if (share) {
            // The printed rate is rounded: 60.606061 / 60.606060 is about 1.00000002, not exactly
            // 1.
            EXPECT_NEAR(*share, *row.share, 1e-6);
            EXPECT_EQ(speedPercent(*share), row.shown);
        }
    }
    EXPECT_LT(*speedShare(53.9, 60.0), kSlowShare);
    // 54 / 60 is 0.9, the boundary itself, which does not count as slow; 53.9 / 60, about 0.898,
    // does. The 1e-12 absorbs rounding in the division.
    EXPECT_GE(*speedShare(54.0, 60.0), kSlowShare - 1e-12);
}

TEST(PlaySpeed, TheDetailsNameTheBuildAndTheSettingsItRanWith)
{
    DosBoxTuning fixed;
    fixed.cycles = DosBoxTuning::Cycles::Fixed;
    fixed.fixedCycles = 20000;
    fixed.core = u"dynamic"_s;
    fixed.frameskip = 2;
    // Empty settings still read as "cycles max".
    EXPECT_EQ(speedText(PlaySpeed{1.0, {}, {}, {}}, u"0.37b16"_s), u"100% (0.37b16, cycles max)"_s);
    EXPECT_EQ(speedText(PlaySpeed{0.5, {}, fixed, {}}, u"0.60"_s),
              u"50% (0.60, cycles 20000, core dynamic, frameskip 2)"_s);
    DosBoxTuning automatic;
    automatic.cycles = DosBoxTuning::Cycles::Auto;
    // 87.49 gives 87, and an empty build name leaves no stray comma.
    EXPECT_EQ(speedText(PlaySpeed{0.8749, {}, automatic, {}}, {}), u"87% (cycles auto)"_s);
}
