#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The close button of a dialog's title bar: a symbol on a clear background that
// lightens on hover.
class DialogWindowLookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    DialogWindowLookAndFeel_DocumentWindowButton (const juce::String& name, juce::Colour colour,
                                                  const juce::Path& normalShape, const juce::Path& toggledShape);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogWindowLookAndFeel_DocumentWindowButton)
};
