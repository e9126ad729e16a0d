#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Check-box toggles with the caption on the left and the box flush right.
class LeftAlternateAdvancedToggleLookAndFeel : public juce::LookAndFeel_V4,
                                               public juce::DeletedAtShutdown,
                                               public LookAndFeelSingleton<LeftAlternateAdvancedToggleLookAndFeel>
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool highlighted, bool down) override;
};
