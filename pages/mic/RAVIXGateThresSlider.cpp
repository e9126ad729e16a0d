/*
 * Shows a gate threshold in dB with an OFF position below -58, and reads typed text back within
 * -59 to 0.
 */
#include "RAVIXGateThresSlider.h"

#include "ValueEntryText.h"

#include "core/TranslationManager.h"

namespace
{
constexpr double gateOff = -59.0;
}

juce::String RAVIXGateThresSlider::textForValue (double value)
{
    if (value < -58.0)
        return translateText ("OFF");
    return ValueEntryText::numberText (value) + " dB";
}

double RAVIXGateThresSlider::valueForText (const juce::String& text)
{
    if (text.isEmpty() || text.contains ("OFF"))
        return gateOff;
    // Typed -58.5 gives -59 and typed 5 gives 0.
    const auto number = ValueEntryText::readNumber (text).value_or (gateOff);
    if (number < -58.0)
        return gateOff;
    return juce::jmin (number, 0.0);
}
