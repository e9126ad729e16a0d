#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The flat text button of the dialog panels: its button colour, a brighter one under the
// mouse, and the caption centred in the 14-point font, shortened with an ellipsis.
class InputSelectorTextWindow_Textbutton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputSelectorTextWindow_Textbutton)
};
