#include "RAVIXEQFreqSlider.h"

#include "ValueEntryText.h"

#include <cmath>

juce::String RAVIXEQFreqSlider::textForValue (double value)
{
    return juce::String (juce::roundToInt (20.0 * std::pow (2.0, value / 24.0))) + "Hz";
}

double RAVIXEQFreqSlider::valueForText (const juce::String& text)
{
    // No logarithm below 0 Hz: such a text reads as the lowest position.
    const auto hertz = ValueEntryText::readNumber (text).value_or (0.0);
    if (text.isEmpty() || hertz <= 0.0)
        return 0.0;
    return 24.0 * std::log2 (hertz / 20.0);
}
