/*
 * Paints buttons whose corners depend on which neighbours they join, with a larger bold caption. A
 * lone button is a plain filled shape; a connected one also gets an outline. The caption is drawn
 * separately, with the font that getTextButtonFont returns whatever the button's height.
 */
#include "SubmixButtonLookAndFeel.h"

#include "AppFonts.h"
#include "ButtonLookGeometry.h"
#include "MainLookGeometry.h"
#include "UiScale.h"

void SubmixButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    // Half a pixel in, the 1 pixel outline of a 60 by 24 button spans exactly 0 to 60 and 0 to 24
    // instead of being clipped.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (MainLookGeometry::textButtonFaceColour (backgroundColour, button.hasKeyboardFocus (true),
                                                         button.isEnabled(), highlighted || down));

    if (! button.isConnectedOnLeft() && ! button.isConnectedOnRight())
    {
        g.fillRoundedRectangle (bounds, 3.0f);
        return;
    }

    const auto path = ButtonLookGeometry::connectedOutline (bounds, 3.0f, button.isConnectedOnLeft(),
                                                            button.isConnectedOnRight());
    g.fillPath (path);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font SubmixButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return fontWithHeight (appBoldFont, (float) scaledLength (18.0f), 0.28f);
}

void SubmixButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawCentredButtonText (g, button, getTextButtonFont (button, button.getHeight()));
}
