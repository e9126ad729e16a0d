#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The chevron button with which a mic section switches between its simple and advanced
// controls: pointing right while simple, left while advanced.
class SectionToggle
{
public:
    static void setUp (juce::DrawableButton& toggle, juce::Button::Listener& listener);
    static void tearDown (juce::DrawableButton& toggle, juce::Button::Listener& listener);
};
