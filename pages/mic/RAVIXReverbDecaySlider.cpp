/*
 * Maps one slider range onto two time scales, milliseconds up to position 99 and seconds above it.
 */
#include "RAVIXReverbDecaySlider.h"

#include "ValueEntryText.h"

#include <cmath>

juce::String RAVIXReverbDecaySlider::textForValue (double value)
{
    if (value <= 99.0)
        return ValueEntryText::numberText (value * 10.0) + "ms";
    return ValueEntryText::numberText ((value - 90.0) * 0.1) + "s";
}

double RAVIXReverbDecaySlider::valueForText (const juce::String& text)
{
    const auto number = text.isEmpty() ? 1.0 : ValueEntryText::readNumber (text).value_or (1.0);
    // Text without ms counts as seconds: 2.5 gives 25 + 90 = 115, which shows as 2.5s again.
    if (text.containsIgnoreCase ("ms"))
        return juce::jlimit (0.0, 99.0, std::nearbyint (number / 10.0));
    return juce::jlimit (100.0, 290.0, std::nearbyint (number * 10.0 + 90.0));
}
