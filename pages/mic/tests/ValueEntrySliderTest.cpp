/*
 * Checks the two static conversions behind each value-entry slider, from value to text and from
 * text to value. They are called through plain function pointers, so no slider is built and no
 * state passes between tests. Two tests walk tables in which a row holds one call and its expected
 * result. The third runs a set of odd texts through all the kinds, then fixes the exact results of
 * a few of them.
 */
#include "pages/mic/RAVIXAttackSlider.h"
#include "pages/mic/RAVIXEQBWSlider.h"
#include "pages/mic/RAVIXEQFreqSlider.h"
#include "pages/mic/RAVIXGateAttRelSlider.h"
#include "pages/mic/RAVIXGateThresSlider.h"
#include "pages/mic/RAVIXRatioSlider.h"
#include "pages/mic/RAVIXReleaseSlider.h"
#include "pages/mic/RAVIXReverbDecaySlider.h"
#include "pages/mic/RAVIXWaveFormSlider.h"

#include <gtest/gtest.h>

#include <cmath>

// The two conversions of each value-entry slider, table by table from the edge cases of each
// unit, then texts that must never give the slider anything but a finite number.
namespace
{
using TextOf = juce::String (*) (double);
using ValueOf = double (*) (const juce::String&);

// One kind of slider with both directions of its conversion. The name serves to tell the kinds
// apart in a failure message.
struct Conversions
{
    const char* name;
    TextOf text;
    ValueOf value;
};

// The finite-number test loops over this table, so a new kind of slider gets that check only once
// it has a row here.
const Conversions allKinds[] {
    { "ratio", &RAVIXRatioSlider::textForValue, &RAVIXRatioSlider::valueForText },
    { "attack", &RAVIXAttackSlider::textForValue, &RAVIXAttackSlider::valueForText },
    { "release", &RAVIXReleaseSlider::textForValue, &RAVIXReleaseSlider::valueForText },
    { "decay", &RAVIXReverbDecaySlider::textForValue, &RAVIXReverbDecaySlider::valueForText },
    { "gate time", &RAVIXGateAttRelSlider::textForValue, &RAVIXGateAttRelSlider::valueForText },
    { "gate threshold", &RAVIXGateThresSlider::textForValue, &RAVIXGateThresSlider::valueForText },
    { "frequency", &RAVIXEQFreqSlider::textForValue, &RAVIXEQFreqSlider::valueForText },
    { "bandwidth", &RAVIXEQBWSlider::textForValue, &RAVIXEQBWSlider::valueForText },
    { "waveform", &RAVIXWaveFormSlider::textForValue, &RAVIXWaveFormSlider::valueForText },
};

// A row for the value-to-text direction.
struct Shown
{
    TextOf text;
    double value;
    const char* expected;
};

// A row for the text-to-value direction. The expected result is a double because some kinds keep
// fractions, such as -12.5 for the gate threshold.
struct Read
{
    ValueOf value;
    const char* text;
    double expected;
};
} // namespace

// Most values here are slider positions, not units: ratio position 7 shows 2.5:1. The gate
// threshold is its own dB figure, with -59 standing for OFF.
TEST (ValueEntrySliders, ShowValuesInTheirUnits)
{
    // Decay counts 10 ms a step up to 99 (990 ms), then tenths of a second from 1 s at 100, so 290
    // is 1 + 190 * 0.1 = 20 s. Frequency doubles every 24 positions from 20 Hz: 240 is ten
    // doublings, 20480 Hz.
    const Shown cases[] {
        { &RAVIXRatioSlider::textForValue, 0, "1:1" },
        { &RAVIXRatioSlider::textForValue, 7, "2.5:1" },
        { &RAVIXRatioSlider::textForValue, 14, "64:1" },
        { &RAVIXAttackSlider::textForValue, 0, "0.001ms" },
        { &RAVIXAttackSlider::textForValue, 12, "16ms" },
        { &RAVIXReleaseSlider::textForValue, 0, "0ms" },
        { &RAVIXReleaseSlider::textForValue, 19, "3000ms" },
        { &RAVIXGateAttRelSlider::textForValue, 19, "200ms" },
        { &RAVIXGateAttRelSlider::textForValue, 20, "250ms" },
        { &RAVIXGateAttRelSlider::textForValue, 45, "2000ms" },
        { &RAVIXReverbDecaySlider::textForValue, 0, "0ms" },
        { &RAVIXReverbDecaySlider::textForValue, 99, "990ms" },
        { &RAVIXReverbDecaySlider::textForValue, 100, "1s" },
        { &RAVIXReverbDecaySlider::textForValue, 101, "1.1s" },
        { &RAVIXReverbDecaySlider::textForValue, 290, "20s" },
        { &RAVIXGateThresSlider::textForValue, -59, "OFF" },
        { &RAVIXGateThresSlider::textForValue, -58, "-58 dB" },
        { &RAVIXGateThresSlider::textForValue, 0, "0 dB" },
        { &RAVIXEQFreqSlider::textForValue, 0, "20Hz" },
        { &RAVIXEQFreqSlider::textForValue, 24, "40Hz" },
        { &RAVIXEQFreqSlider::textForValue, 88, "254Hz" },
        { &RAVIXEQFreqSlider::textForValue, 135, "987Hz" },
        { &RAVIXEQFreqSlider::textForValue, 240, "20480Hz" },
        { &RAVIXEQBWSlider::textForValue, 0, "Narrow" },
        { &RAVIXEQBWSlider::textForValue, 1, "0.11" },
        { &RAVIXEQBWSlider::textForValue, 16, "1" },
        { &RAVIXEQBWSlider::textForValue, 31, "8.77" },
        { &RAVIXEQBWSlider::textForValue, 32, "Wide" },
        { &RAVIXWaveFormSlider::textForValue, 0, "Sawtooth" },
        { &RAVIXWaveFormSlider::textForValue, 1, "Square" },
        { &RAVIXWaveFormSlider::textForValue, 2, "Triangle" },
        // Off the index range a table shows its nearest end; halves go to the even index.
        { &RAVIXRatioSlider::textForValue, -3, "1:1" },
        { &RAVIXRatioSlider::textForValue, 40, "64:1" },
        { &RAVIXAttackSlider::textForValue, 0.5, "0.001ms" },
        { &RAVIXAttackSlider::textForValue, 1.5, "3ms" },
        { &RAVIXGateAttRelSlider::textForValue, 99, "2000ms" },
        { &RAVIXEQBWSlider::textForValue, 33, "10" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the wrong rows,
    // marked by their expected text.
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.expected;
}

// Numbers outside a slider's range go to its nearest end, and text without a number gives a fixed
// position for that kind. Names shown for a position are not read back: "Wide" and "Square" both
// give 0.
TEST (ValueEntrySliders, ReadTypedTexts)
{
    // For decay the unit picks the half of the range: "5000ms" stops at 99, the last millisecond
    // position, while a bare "0.5" counts as seconds and rises to 100, which is 1 s. The bandwidth
    // pair 0.3 and 0.31 holds the border between positions 7 and 8.
    const Read cases[] {
        { &RAVIXRatioSlider::valueForText, "64:1", 14 },
        { &RAVIXRatioSlider::valueForText, "4:1", 9 },
        { &RAVIXRatioSlider::valueForText, "3", 7 },
        { &RAVIXRatioSlider::valueForText, "100", 14 },
        { &RAVIXRatioSlider::valueForText, "0.5", 0 },
        { &RAVIXRatioSlider::valueForText, ":1", 0 },
        { &RAVIXAttackSlider::valueForText, "16ms", 12 },
        { &RAVIXAttackSlider::valueForText, "17", 12 },
        { &RAVIXAttackSlider::valueForText, "17MS", 12 },
        { &RAVIXReleaseSlider::valueForText, "3000ms", 19 },
        { &RAVIXReleaseSlider::valueForText, "ms", 0 },
        { &RAVIXGateAttRelSlider::valueForText, "5", 0 },
        { &RAVIXGateAttRelSlider::valueForText, "5000ms", 45 },
        { &RAVIXGateAttRelSlider::valueForText, "260ms", 20 },
        { &RAVIXReverbDecaySlider::valueForText, "1.1s", 101 },
        { &RAVIXReverbDecaySlider::valueForText, "500ms", 50 },
        { &RAVIXReverbDecaySlider::valueForText, "5000ms", 99 },
        { &RAVIXReverbDecaySlider::valueForText, "0.5", 100 },
        { &RAVIXReverbDecaySlider::valueForText, "25", 290 },
        { &RAVIXReverbDecaySlider::valueForText, "", 100 },
        { &RAVIXReverbDecaySlider::valueForText, "25ms", 2 }, // 2.5 rounds to the even 2
        { &RAVIXGateThresSlider::valueForText, "OFF", -59 },
        { &RAVIXGateThresSlider::valueForText, "", -59 },
        { &RAVIXGateThresSlider::valueForText, "-70", -59 },
        { &RAVIXGateThresSlider::valueForText, "3", 0 },
        { &RAVIXGateThresSlider::valueForText, "-12.5", -12.5 },
        { &RAVIXEQFreqSlider::valueForText, "", 0 },
        { &RAVIXEQFreqSlider::valueForText, "0", 0 },
        { &RAVIXEQFreqSlider::valueForText, "40Hz", 24 },
        { &RAVIXEQBWSlider::valueForText, "0.31", 8 },
        { &RAVIXEQBWSlider::valueForText, "0.3", 7 },
        { &RAVIXEQBWSlider::valueForText, "0.05", 0 },
        { &RAVIXEQBWSlider::valueForText, "20", 32 },
        { &RAVIXEQBWSlider::valueForText, "Wide", 0 },
        { &RAVIXWaveFormSlider::valueForText, "2", 2 },
        { &RAVIXWaveFormSlider::valueForText, "Square", 0 },
    };
    // The comparison is exact, so "40Hz" has to come out as 24 with no rounding error.
    for (const auto& c : cases)
        EXPECT_EQ (c.value (c.text), c.expected) << c.text;

    // Not rounded: the slider's own step makes 135 of it, shown as 987 Hz.
    EXPECT_NEAR (RAVIXEQFreqSlider::valueForText ("1000Hz"), 135.45, 0.01);
}

// A NaN compares false with everything, so limiting a value to a range need not catch it, and
// 1e400 is beyond what a double can hold. Both have to be turned into ordinary numbers by the
// conversions themselves.
TEST (ValueEntrySliders, HostileTextsGiveFiniteNumbers)
{
    for (const auto* text :
         { "", "nan", "inf", "-inf", "1e400", "-1e400", "-5", "abc", "  12ms", "NaNms", ":", "OFFms" })
        for (const auto& kind : allKinds)
            EXPECT_TRUE (std::isfinite (kind.value (text))) << kind.name << " \"" << text << "\"";

    // Unreadable numbers count as empty texts.
    EXPECT_EQ (RAVIXReverbDecaySlider::valueForText ("inf"), 100);
    EXPECT_EQ (RAVIXGateThresSlider::valueForText ("nan"), -59);
    // A negative frequency has no logarithm to place it on the scale, so it gets the lowest
    // position, as a typed 0 does.
    EXPECT_EQ (RAVIXEQFreqSlider::valueForText ("-5"), 0);
    EXPECT_EQ (RAVIXEQFreqSlider::valueForText ("1e400"), 0);
    // Leading spaces are skipped and the 12 is still read; as an empty number it could not reach
    // position 10.
    EXPECT_EQ (RAVIXAttackSlider::valueForText ("  12ms"), 10);
}
