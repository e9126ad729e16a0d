#pragma once

#include "RectangularButton.h"

// The picture of "no colour": a white square crossed by a red diagonal from the
// bottom-left to the top-right corner.
void drawEmptyColourSwatch (juce::Graphics& g, int x, int y, int width, int height);

// A colour swatch: the frames of RectangularButton filled with a colour; a fully
// transparent colour is drawn as the empty swatch.
class RectangularColouredButton : public RectangularButton
{
public:
    RectangularColouredButton (const juce::String& nameOfComponent, int width, int height, juce::Colour colour);
    RectangularColouredButton (const juce::String& nameOfComponent, juce::Colour colour);

    // Also shows the colour as six hexadecimal digits in the tooltip.
    void setColour (juce::Colour newColour);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Colour colour;
    juce::String text; // kept for the owner
    int value = 0; // kept for the owner

private:
    void clearTooltip();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RectangularColouredButton)
};
