/*
 * Draws a flat rectangle one pixel inside the bounds, lightened while highlighted, with the
 * caption centred on it and cut with an ellipsis if too long; the pressed state is not drawn.
 */
#include "EQResetButton.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

void EQResetButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto area = getLocalBounds().reduced (1);
    auto fill = findColour (juce::TextButton::buttonColourId);
    if (highlighted)
        fill = fill.brighter (0.4f);
    g.setColour (fill);
    g.fillRect (area);

    g.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));
    g.setColour (juce::Colour (0xffd7d7d7));
    g.drawText (getButtonText(), area, juce::Justification::centred, true);
}
