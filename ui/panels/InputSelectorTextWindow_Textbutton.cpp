#include "InputSelectorTextWindow_Textbutton.h"

#include "DialogPanelStyle.h"

void InputSelectorTextWindow_Textbutton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // reduced() stops at zero, so a button under 2 pixels in a direction draws nothing there.
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    auto fill = findColour (juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.4f);

    g.setColour (fill);
    g.fillRect (area);
    g.setColour (juce::Colour (DialogPanelStyle::bodyTextColour));
    g.setFont (DialogPanelStyle::font (14.0f, 0.1f));
    g.drawText (getButtonText(), area, juce::Justification::centred, true);
}
