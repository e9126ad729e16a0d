/*
 * Pins the pure calculations of MicParameterMaths to fixed expected values, without building a
 * page or a model. Most tests walk a small table and stream the input into the failure message, so
 * a failing row names itself. The conversions run both ways between a position and a device value,
 * and the expected tables show where going there and back does not return the starting number.
 */
#include "pages/mic/MicParameterMaths.h"

#include <gtest/gtest.h>

TEST (MicMaths, CompressorMacroForEveryAmount)
{
    const int thresholds[] { 0,   -3,  -5,  -6,  -8,  -10, -12, -13, -15, -17, -18,
                             -20, -22, -24, -26, -28, -30, -32, -34, -36, -38 };
    // The gain does not climb from the start: amount 0 gives 0, amount 5 falls to -4, and from
    // there it rises to 22 at amount 100.
    const int makeUpGains[] { 0, -4, -2, -1, 0, 1, 3, 4, 5, 6, 8, 9, 10, 12, 14, 15, 16, 18, 20, 21, 22 };
    for (int row = 0; row <= 20; ++row)
    {
        // A row is a step of five, so row 9 is amount 45 and must give threshold -18 with make-up
        // gain 8.
        const auto setting = MicParameterMaths::compressorMacro (row * 5);
        EXPECT_EQ (setting.threshold, thresholds[row]) << row * 5;
        EXPECT_EQ (setting.makeUpGain, makeUpGains[row]) << row * 5;
    }
}

TEST (MicMaths, CompressorPositionFromThreshold)
{
    // Thresholds between two steps take the nearer one: -17 lies closer to -18 (45) than to -15
    // (40). The result is not capped at 100, since -40 gives 105.
    const std::pair<float, int> cases[] { { 0.0f, 0 },    { -1.0f, 0 },    { -3.0f, 5 },    { -18.0f, 45 },
                                          { -20.0f, 55 }, { -38.0f, 100 }, { -40.0f, 105 }, { -17.0f, 45 } };
    for (const auto& [threshold, position] : cases)
        EXPECT_EQ (MicParameterMaths::compressorPosition (threshold), position) << threshold;
}

TEST (MicMaths, GateAmountAndThresholdRoundTrip)
{
    const int amounts[] { 0, 2, 50, 100 };
    const int thresholds[] { -59, -58, -30, 0 };
    // Amount 50 gives -30, but -30 gives 49 back, so the round trip may lose one.
    const int stored[] { 0, 2, 49, 100 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (MicParameterMaths::gateThreshold (amounts[i]), thresholds[i]) << amounts[i];
        EXPECT_EQ (MicParameterMaths::gateAmountForThreshold (thresholds[i]), stored[i]) << thresholds[i];
    }
}

TEST (MicMaths, MacroPositionIsTheRoundedMean)
{
    EXPECT_EQ (MicParameterMaths::macroPosition ({ 3, 4, 4, 4 }), 4);
    EXPECT_EQ (MicParameterMaths::macroPosition ({ 3, 4 }), 4);
    EXPECT_EQ (MicParameterMaths::macroPosition ({ 1, 2 }), 2);
    EXPECT_EQ (MicParameterMaths::macroPosition ({ -3, -4 }), -4);
    // A mean of 0.5 goes down to 0 although 1.5 goes up to 2 and 3.5 to 4: these halves go to the
    // even neighbour.
    EXPECT_EQ (MicParameterMaths::macroPosition ({ 0, 1 }), 0);
    EXPECT_EQ (MicParameterMaths::macroPosition ({}), 0);
}

TEST (MicMaths, BandFrequencyLabels)
{
    const std::pair<double, const char*> cases[] {
        { 90.0, "90Hz" },      { 31.5, "31.5Hz" },   { 1500.0, "1.5KHz" },     { 2000.0, "2KHz" },
        { 16000.0, "16KHz" },  { 0.0, "0Hz" },       { 500.0, "500Hz" },       { 1050.0, "1.05KHz" },
        { 1250.0, "1.25KHz" }, { 90.55, "90.55Hz" }, { 12345.0, "12.345KHz" }, { 4500.0, "4.5KHz" },
        { 1000.0, "1KHz" },
    };
    for (const auto& [hertz, label] : cases)
        EXPECT_EQ (MicParameterMaths::bandFrequencyLabel (hertz), juce::String (label)) << hertz;
}

TEST (MicMaths, BandsSortByFrequencyKeepingTheirGains)
{
    // The band named 63HZ is set to 200 Hz and must move last with its gain of 2, so the order
    // follows the set frequency and not the name.
    const auto sorted = MicParameterMaths::sortedByFrequency ({
        { "MIC_EQ_31.5HZ_F", 31.5f, 1 },
        { "MIC_EQ_63HZ_F", 200.0f, 2 },
        { "MIC_EQ_125HZ_F", 125.0f, 3 },
        { "MIC_EQ_250HZ_F", 125.0f, 4 },
    });
    const std::pair<float, int> expected[] { { 31.5f, 1 }, { 125.0f, 3 }, { 125.0f, 4 }, { 200.0f, 2 } };
    ASSERT_EQ (sorted.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (sorted[i].frequency, expected[i].first) << i;
        EXPECT_EQ (sorted[i].gain, expected[i].second) << i;
    }
    // Equal frequencies go by name: "MIC_EQ_125HZ_F" before "MIC_EQ_250HZ_F".
    EXPECT_EQ (sorted[1].frequencyName, "MIC_EQ_125HZ_F");
}
