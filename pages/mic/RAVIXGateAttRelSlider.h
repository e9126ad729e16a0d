#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A gate attack or release time: the value indexes the gate-time table (milliseconds).
class RAVIXGateAttRelSlider : public ValueBoxSlider
{
public:
    RAVIXGateAttRelSlider() = default;

    // The conversions themselves, pure, so that they can be checked without a slider.
    static juce::String textForValue (double value);
    static double valueForText (const juce::String& text);

    juce::String getTextFromValue (double value) override { return textForValue (value); }
    double getValueFromText (const juce::String& text) override { return valueForText (text); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXGateAttRelSlider)
};
