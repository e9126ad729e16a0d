/*
 * Names positions 0 and 1 sawtooth and square and the rest triangle, and reads typed text as a
 * position number.
 */
#include "RAVIXWaveFormSlider.h"

#include "ValueEntryText.h"

juce::String RAVIXWaveFormSlider::textForValue (double value)
{
    if (value == 0.0)
        return "Sawtooth";
    if (value == 1.0)
        return "Square";
    return "Triangle";
}

double RAVIXWaveFormSlider::valueForText (const juce::String& text)
{
    return ValueEntryText::readNumber (text).value_or (0.0);
}
