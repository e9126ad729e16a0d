/*
 * Checks the conversions between slider percent, stored level, device byte and bleep decibels, and
 * the range that link ratios are held to.
 */
#include "pages/mixer/MixerLevel.h"
#include "pages/mixer/SubmixValueListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (MixerLevel, Conversions)
{
    EXPECT_NEAR (MixerLevel::toPercent (128), 50.19607843, 1e-8);
    EXPECT_EQ (MixerLevel::toPercent (255), 100.0);
    EXPECT_EQ (MixerLevel::toPercent (0), 0.0);
    EXPECT_EQ (MixerLevel::read ("204"), 204);
    EXPECT_EQ (MixerLevel::read (204), 204);
    EXPECT_EQ (MixerLevel::read ({}), 0);

    // The three conversions are not interchangeable: 50.0 gives 128, 127 and 127, while 50.7 gives
    // 129, 127 and 129.
    const struct
    {
        double percent;
        int output, input, byte;
    } levels[] {
        { 100.0, 255, 254, 254 }, { 50.0, 128, 127, 127 }, { 1.0, 3, 2, 2 },
        { 0.0, 0, 0, 0 },         { 80.0, 204, 204, 204 }, { 50.7, 129, 127, 129 },
    };
    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.percent);
        EXPECT_EQ (MixerLevel::fromOutputPercent (level.percent), level.output);
        EXPECT_EQ (MixerLevel::fromInputPercent (level.percent), level.input);
        EXPECT_EQ (MixerLevel::deviceByte (level.percent), level.byte);
    }

    // The bleep range spans 36 dB: 58 % of it is 20.88, so -36 + 20.88 = -15.12 becomes -15. Going
    // back, 21 / 36 gives 58.33 %, not 58.
    const struct
    {
        double percent;
        int bleep;
    } bleeps[] { { 58.0, -15 }, { 0.0, -36 }, { 100.0, 0 }, { 50.0, -18 } };
    for (const auto& bleep : bleeps)
        EXPECT_EQ (MixerLevel::bleepFromPercent (bleep.percent), bleep.bleep) << bleep.percent;
    EXPECT_NEAR (MixerLevel::percentFromBleep (-15), 58.33, 0.01);
    EXPECT_EQ (MixerLevel::percentFromBleep (-36), 0.0);
}

TEST (MixerLevel, RatiosStayInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Not-a-number falls back to 1, other values are cut to 0.01 to 100, and a ratio within the
    // range passes unrounded.
    const struct
    {
        double in, out;
    } ratios[] { { nan, 1.0 }, { 0.0, 0.01 }, { 1000.0, 100.0 }, { 1.99995, 1.99995 } };
    for (const auto& ratio : ratios)
        EXPECT_EQ (SubmixValueListener::clampRatio (ratio.in), ratio.out) << ratio.in;
}
