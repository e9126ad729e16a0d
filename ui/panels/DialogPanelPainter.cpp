/*
 * Fills the whole clip region, not just the area, then fits the message into at most four centred
 * lines within it.
 */
#include "DialogPanelPainter.h"

#include "ui/lookandfeel/AppFonts.h"

void DialogPanelPainter::paintMessage (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& message)
{
    g.fillAll (juce::Colour (0xff353937));
    g.setColour (juce::Colour (0xffd7d7d7));
    g.setFont (fontWithHeight (appRegularFont, 17.0f));
    g.drawFittedText (message, area.reduced (20, 12), juce::Justification::centred, 4);
}
