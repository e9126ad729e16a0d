#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button of the main window's title bar: its symbol fills the button on hover
// and the whole button shifts while the main window is maximised.
class RavixLookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    RavixLookAndFeel_DocumentWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                                           const juce::Path& toggledShape);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    bool isShifted() const noexcept { return shifted; }

private:
    void followMaximisedState();

    juce::Colour colour;
    juce::Path normalShape, toggledShape;
    bool shifted = false;
    juce::AffineTransform baseTransform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixLookAndFeel_DocumentWindowButton)
};
