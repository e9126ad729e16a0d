#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A reverb decay: 0 to 99 are 0 to 990 ms in 10 ms steps, 100 to 290 are 1 to 20 s in 0.1 s steps.
class RAVIXReverbDecaySlider : public ValueBoxSlider
{
public:
    RAVIXReverbDecaySlider() = default;

    // The conversions themselves, pure, so that they can be checked without a slider.
    static juce::String textForValue (double value);
    static double valueForText (const juce::String& text);

    juce::String getTextFromValue (double value) override { return textForValue (value); }
    double getValueFromText (const juce::String& text) override { return valueForText (text); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXReverbDecaySlider)
};
