#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A frequency on a logarithmic scale of 24 positions per octave, position 0 being 20 Hz.
class RAVIXEQFreqSlider : public ValueBoxSlider
{
public:
    RAVIXEQFreqSlider() = default;

    // The conversions themselves, pure, so that they can be checked without a slider.
    static juce::String textForValue (double value);
    static double valueForText (const juce::String& text);

    juce::String getTextFromValue (double value) override { return textForValue (value); }
    double getValueFromText (const juce::String& text) override { return valueForText (text); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXEQFreqSlider)
};
