/*
 * Checks how a raw microphone level becomes a clipping flag and a number of covered pixels, and
 * how that number becomes the mask over the meter. Lit and covered pixels add up to the meter's
 * width of 238, so the tests compare the reading with the transparent part of the drawn mask.
 */
#include "system/MicMeterScale.h"

#include <gtest/gtest.h>

namespace
{
// The lit part of the meter as the mask leaves it: transparent columns of its top row.
int litPixelsOfMask (int coveredPixels)
{
    const auto mask = MicMeterScale::mask (coveredPixels);
    int lit = 0;
    for (int x = 0; x < mask.getWidth(); ++x)
        lit += mask.getPixelAt (x, 0).getAlpha() == 0 ? 1 : 0;
    return lit;
}
} // namespace

TEST (MicMeterScale, RawLevelsGiveTheCautionAndWholeSegments)
{
    // Raw 4096 is 0 dB and the 238 pixels span 30 dB: 729 is about -15 dB, so half is covered,
    // 119. Rounding up to 128 leaves 110 lit, a whole number of ten-pixel segments.
    const struct
    {
        const char* what;
        int raw;
        bool clipping;
        int lit;
    } cases[] = {
        { "0 dB", 4096, true, 238 },
        { "loudest raw level", 65535, true, 238 },
        { "-0.9 dB counts as clipping", 3693, true, 238 },
        { "just below -0.9 dB", 3692, false, 230 },
        { "-15 dB: 119 covered, rounded up to 128", 729, false, 110 },
        { "-6 dB", 2053, false, 190 },
        { "just above -30 dB rounds to fully covered", 130, false, 0 },
        { "below -30 dB", 100, false, 0 },
        { "silence", 0, false, 0 },
    };
    for (const auto& c : cases)
    {
        const auto reading = MicMeterScale::read (c.raw);
        EXPECT_EQ (reading.clipping, c.clipping) << c.what;
        EXPECT_EQ (MicMeterScale::width - reading.coveredPixels, c.lit) << c.what;
        EXPECT_EQ (litPixelsOfMask (reading.coveredPixels), c.lit) << c.what;
    }
}

TEST (MicMeterScale, EveryLevelLightsWholeTenPixelSegmentsOrTheWholeMeter)
{
    int previousLit = 0;
    for (int raw = 0; raw <= 4096; ++raw)
    {
        const int lit = MicMeterScale::width - MicMeterScale::read (raw).coveredPixels;
        // The full width of 238 is no multiple of ten, so it is allowed separately.
        ASSERT_TRUE (lit == MicMeterScale::width || lit % 10 == 0) << raw << " lights " << lit;
        ASSERT_GE (lit, previousLit) << "a louder level never lights less, at " << raw;
        previousLit = lit;
    }
}

TEST (MicMeterScale, MaskCoversTheRightPartInThePanelColour)
{
    const auto mask = MicMeterScale::mask (128);
    EXPECT_EQ (mask.getWidth(), 238);
    EXPECT_EQ (mask.getHeight(), 13);
    // With 128 covered, 238 - 128 = 110 columns stay clear: 109 is the last transparent one and
    // 110 the first painted.
    EXPECT_EQ (mask.getPixelAt (109, 12).getAlpha(), 0);
    EXPECT_EQ (mask.getPixelAt (110, 0).getARGB(), 0xff2d3230u);
    EXPECT_EQ (mask.getPixelAt (237, 12).getARGB(), 0xff2d3230u);
}
