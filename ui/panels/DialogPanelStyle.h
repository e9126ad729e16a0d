#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the dialog panels share: their colours, fonts, the place of their bottom buttons and
// the way a pressed button answers the hosting dialog window.
class DialogPanelStyle
{
public:
    static constexpr juce::uint32 panelColour = 0xff353937;
    static constexpr juce::uint32 boxColour = 0xff2d3230;
    static constexpr juce::uint32 frameColour = 0xff3b413f;
    static constexpr juce::uint32 bodyTextColour = 0xff8c8f8e;
    static constexpr juce::uint32 headingTextColour = 0xffd7d7d7;

    // Button and button-on colour 0xff3b413f, both text colours 0xff8c8f8e.
    static void applyButtonColours (juce::Button& button);

    // The application's regular font at k points for the current interface scale.
    static juce::Font font (float points, float extraKerning);

    // A label of body text: centred, no outline, in the 13-point font at each layout.
    static void setUpMessageLabel (juce::Label& label, const juce::String& text);

    // One of the bottom-row buttons, rightOffset nominal units from the right edge.
    static juce::Rectangle<int> bottomButtonBounds (juce::Rectangle<int> panel, float rightOffset);

    // Ends the modal state of the nearest dialog window around the panel; nothing outside one.
    static void answer (juce::Component& panel, int result);
};
