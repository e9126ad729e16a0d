#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The equaliser's RESET: a flat button, brighter under the mouse.
class EQResetButton : public juce::Button
{
public:
    explicit EQResetButton (const juce::String& name) : juce::Button (name) {}

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQResetButton)
};
