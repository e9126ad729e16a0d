/*
 * Supplies the two tooltip hooks that juce::TooltipWindow calls on its look, one for the window's
 * bounds and one for its painting.
 */
#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The application's tooltips: balanced lines on black, beside the mouse.
class TooltipLookAndFeel : public juce::LookAndFeel_V4,
                           public juce::DeletedAtShutdown,
                           public LookAndFeelSingleton<TooltipLookAndFeel>
{
public:
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    // Used by both hooks so they break lines alike; being static it cannot look up colours, so the
    // caller passes one.
    static juce::TextLayout makeTooltipLayout (const juce::String& text, juce::Colour colour);
};
