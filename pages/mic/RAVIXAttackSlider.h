#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A compressor attack time: the value indexes the attack table (milliseconds).
class RAVIXAttackSlider : public ValueBoxSlider
{
public:
    RAVIXAttackSlider() = default;

    // The conversions themselves, pure, so that they can be checked without a slider.
    static juce::String textForValue (double value);
    static double valueForText (const juce::String& text);

    juce::String getTextFromValue (double value) override { return textForValue (value); }
    double getValueFromText (const juce::String& text) override { return valueForText (text); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXAttackSlider)
};
