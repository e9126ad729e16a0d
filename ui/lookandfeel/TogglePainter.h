#pragma once

#include "ButtonLookGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The check-box toggles' drawing: an accent box icon (ticked or empty) and a
// one-line caption, placed by the toggle style.
class TogglePainter
{
public:
    static void drawBox (juce::Graphics& g, float x, float y, float w, float h, bool ticked);

    // Draws the whole toggle; the box goes through the look's own drawTickBox.
    static void drawToggle (juce::LookAndFeel& look, ButtonLookGeometry::ToggleStyle style, juce::Graphics& g,
                            juce::ToggleButton& button, bool highlighted, bool down);

    static juce::Font captionFont (ButtonLookGeometry::ToggleStyle style);
};
