/*
 * Converts between slider amounts and compressor or gate values, averages band gains, and formats
 * and sorts equaliser bands. The functions are independent and keep no state.
 */
#include "MicParameterMaths.h"

#include <algorithm>

MicParameterMaths::CompressorSetting MicParameterMaths::compressorMacro (int amount)
{
    if (amount == 0)
        return {};

    // Integer division makes steps of five: 1 to 9 all give k = 0 and a threshold of -3. Amount 50
    // gives k = 9, t = 0.9, threshold -18.3 and gain 7.725, returned as -18 and 8.
    const int k = (amount - 5) / 5;
    float threshold;
    if (k < 10)
    {
        const float t = (float) (k + k) / 20.0f;
        threshold = t * -20.0f - (1.0f - t) * 3.0f;
    }
    else
    {
        const float t = (float) ((k - 10) + (k - 10)) / 20.0f;
        threshold = t * -40.0f - (1.0f - t) * 20.0f;
    }
    const float makeUpGain = std::min (-6.0f - threshold * 3.0f * 0.25f, 24.0f);
    return { juce::roundToInt (threshold), juce::roundToInt (makeUpGain) };
}

int MicParameterMaths::compressorPosition (float threshold)
{
    if (threshold == 0.0f)
        return 0;
    const float d = threshold > -20.0f ? (threshold + 3.0f) / -17.0f * 20.0f * 0.5f
                                       : (threshold + 20.0f) / -20.0f * 20.0f * 0.5f + 10.0f;
    // The cast applies to d before the multiplication, so results are multiples of five: -10 gives
    // d of about 4.12, then 4, then 25.
    return (int) d * 5 + 5;
}

int MicParameterMaths::gateThreshold (int amount)
{
    // Amount 0 gives -59 and 100 gives 0.
    return juce::roundToInt ((float) (amount * 0.59 - 59.0));
}

int MicParameterMaths::gateAmountForThreshold (int threshold)
{
    // Exactly 1.694915, not 100/59: stored amounts were derived with this factor.
    return juce::roundToInt ((float) (threshold * 1.694915 + 100.0));
}

int MicParameterMaths::macroPosition (const juce::Array<int>& gains)
{
    if (gains.isEmpty())
        return 0;
    int sum = 0;
    for (const auto gain : gains)
        sum += gain;
    // Gains 2 and 3 average 2.5 and give 2.
    return juce::roundToInt ((float) sum / (float) gains.size());
}

juce::String MicParameterMaths::bandFrequencyLabel (double hertz)
{
    const bool kilohertz = hertz >= 1000.0;
    auto text = juce::String (kilohertz ? hertz / 1000.0 : hertz, 3);
    // Zeros go first, then the point: "1.000" becomes "1." and then "1". Trimming both characters
    // at once would cut "100.000" down to "1".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text + (kilohertz ? "KHz" : "Hz");
}

std::vector<MicParameterMaths::Band> MicParameterMaths::sortedByFrequency (std::vector<Band> bands)
{
    std::stable_sort (bands.begin(), bands.end(), [] (const Band& a, const Band& b) {
        if (a.frequency != b.frequency)
            return a.frequency < b.frequency;
        return a.frequencyName.compare (b.frequencyName) < 0;
    });
    return bands;
}
