#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Cells of the routing grid: a flat cell with a round accent tick when on.
class RoutingToggleLookAndFeel : public juce::LookAndFeel_V4,
                                 public juce::DeletedAtShutdown,
                                 public LookAndFeelSingleton<RoutingToggleLookAndFeel>
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOver, bool isDown) override;
};
