#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A compression ratio: the value indexes the ratio table and shows as "2.5:1".
class RAVIXRatioSlider : public ValueBoxSlider
{
public:
    RAVIXRatioSlider() = default;

    // The conversions themselves, pure, so that they can be checked without a slider.
    static juce::String textForValue (double value);
    static double valueForText (const juce::String& text);

    juce::String getTextFromValue (double value) override { return textForValue (value); }
    double getValueFromText (const juce::String& text) override { return valueForText (text); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXRatioSlider)
};
