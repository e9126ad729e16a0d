/*
 * Paints one segment of a button row, rounding an outer end by overlapping a rounded and a square
 * rectangle. The toggle state swaps the fill and text colours and picks the bold font; hovering
 * and pressing change nothing.
 */
#include "SettingsButton.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

SettingsButton::SettingsButton (const juce::String& nameOfComponent, int shapeToUse,
                                juce::Justification justificationToUse, float nominalSize)
    : DragDropToggleButton (nameOfComponent), shape (shapeToUse), justification (justificationToUse),
      nominalFontSize ((int) nominalSize)
{}

SettingsButton::ShapePieces SettingsButton::shapePieces (int shape, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    // Both pieces share a strip around the middle. If lengths scale by 1, a left end 100 wide has
    // its rounded piece from 0 to 50 and its square piece from 30 to 100, which covers the rounded
    // corners at 50.
    const auto straightStart = (float) (width / 2 - scaledLength (20.0f));

    if (shape == leftEnd)
        return { { 0.0f, 0.0f, (float) (width / 2), h }, { straightStart, 0.0f, w - straightStart, h } };

    // The mirror image: the rounded piece runs from 30 to 100 and the square one from 0 to 50.
    if (shape == rightEnd)
        return { { straightStart, 0.0f, w - straightStart, h }, { 0.0f, 0.0f, (float) (width / 2), h } };

    return {};
}

void SettingsButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto fill = on ? onColour : offColour;
    g.setColour (fill);

    if (shape == leftEnd || shape == rightEnd)
    {
        const auto pieces = shapePieces (shape, getWidth(), getHeight());
        // Both pieces need the same opaque-looking fill, set above, to read as one surface.
        g.fillRoundedRectangle (pieces.rounded, cornerSize);
        g.fillRect (pieces.square);
    }
    else
    {
        g.fillAll();
    }

    // The text keeps clear of the edges whatever its justification; one too wide for the rest is
    // narrowed first and shortened only when narrowing is not enough.
    const auto textArea = getLocalBounds().reduced (scaledLength (8.0f), 0);

    g.setFont (fontWithHeight (on ? appBoldFont : appRegularFont, scaledPointSize ((float) nominalFontSize)));
    g.setColour (on ? offColour : juce::Colour (0xffd7d7d7));
    g.drawFittedText (getButtonText(), textArea, justification, 1);
}
