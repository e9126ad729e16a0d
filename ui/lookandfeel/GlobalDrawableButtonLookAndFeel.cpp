/*
 * Paints a drawable button's face and, for the image-above-text style alone, a caption band over
 * it. The band is filled before the text, and both brighten while highlighted.
 */
#include "GlobalDrawableButtonLookAndFeel.h"

#include "AppFonts.h"
#include "ButtonLookGeometry.h"
#include "LookColours.h"
#include "UiScale.h"

void GlobalDrawableButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button,
                                                          bool highlighted, bool)
{
    // The button's own background colour shows only while it is not highlighted; the hover colour
    // replaces it.
    g.fillAll (highlighted ? LookColours::hover : button.findColour (juce::DrawableButton::backgroundColourId));

    if (button.getStyle() != juce::DrawableButton::ImageAboveTextLabel)
        return;

    const auto band = ButtonLookGeometry::drawableTextBand (button.getWidth(), button.getHeight(), uiScale);
    // An empty band means no caption is drawn, leaving just the face.
    if (band.isEmpty())
        return;

    g.setColour (highlighted ? LookColours::panel.brighter (0.4f) : LookColours::panel);
    g.fillRect (band);

    g.setFont (appRegularFont.withHeight (scaledPointSize (14.0f)));
    g.setColour (highlighted ? LookColours::lightText.brighter (0.4f) : LookColours::lightText);
    g.drawFittedText (button.getButtonText(), band, juce::Justification::centred, 1);
}
