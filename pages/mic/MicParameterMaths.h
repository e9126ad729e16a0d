#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The arithmetic behind the mic page's macros and labels, kept free of components so that its
// tables can be checked on their own. Single-precision steps are part of the results: they
// decide where values at halves land.
class MicParameterMaths
{
public:
    struct CompressorSetting
    {
        int threshold = 0;
        int makeUpGain = 0;
    };

    // The compressor's threshold and make-up gain for an amount of 0 to 100.
    static CompressorSetting compressorMacro (int amount);
    // The amount a threshold stands for (not limited to the slider's 100).
    static int compressorPosition (float threshold);

    // The gate threshold for a gate amount of 0 to 100, and the amount stored for a threshold.
    static int gateThreshold (int amount);
    static int gateAmountForThreshold (int threshold);

    // An equaliser macro's position: the mean of its band gains, rounded (halves to even).
    static int macroPosition (const juce::Array<int>& gains);

    // A band's frequency as its label: hertz below 1000 ("31.5Hz"), kilohertz from 1000
    // ("1.5KHz"), at most three decimals, no trailing zeros.
    static juce::String bandFrequencyLabel (double hertz);

    struct Band
    {
        juce::String frequencyName;
        float frequency = 0.0f;
        int gain = 0;
    };
    // The bands in ascending order of frequency, equal frequencies by name; each keeps its gain.
    static std::vector<Band> sortedByFrequency (std::vector<Band> bands);
};
