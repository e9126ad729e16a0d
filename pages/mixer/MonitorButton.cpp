/*
 * Builds a toggle button with a headphones drawing that belongs to a radio group.
 */
#include "MonitorButton.h"

#include "core/EmbeddedResources.h"
#include "ui/lookandfeel/LinkButtonLookAndFeel.h"

MonitorButton::MonitorButton (const juce::String& name, const juce::String& tooltip)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted)
{
    setTooltip (tooltip);
    setClickingTogglesState (true);
    // JUCE applies a radio group among children of the same parent, so buttons in another panel
    // are not switched off.
    setRadioGroupId (1);
    int size = 0;
    if (const char* drawing = EmbeddedResources::find ("Headphones_Icon_svg", size))
        setupLinkButton (*this, drawing, size);
    setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xff353937));
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff353937));
}
