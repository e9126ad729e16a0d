/*
 * Fills the content rectangle computed by RectangularButton with a colour, or with the crossed
 * swatch when the colour is fully transparent. The constructors leave the tooltip empty; setColour
 * is what fills it.
 */
#include "RectangularColouredButton.h"

void drawEmptyColourSwatch (juce::Graphics& g, int x, int y, int width, int height)
{
    g.setColour (juce::Colours::white);
    g.fillRect (x, y, width, height);
    g.setColour (juce::Colour (0xffff0000));
    g.drawLine ((float) x, (float) (y + height), (float) (x + width), (float) y, 2.0f);
}

RectangularColouredButton::RectangularColouredButton (const juce::String& nameOfComponent, int width, int height,
                                                      juce::Colour initialColour)
    : RectangularButton (nameOfComponent, width, height), colour (initialColour)
{
    clearTooltip();
}

RectangularColouredButton::RectangularColouredButton (const juce::String& nameOfComponent, juce::Colour initialColour)
    : RectangularButton (nameOfComponent), colour (initialColour)
{
    clearTooltip();
}

void RectangularColouredButton::clearTooltip()
{
    setTooltip ({});
}

// Assigning the public colour field directly leaves the tooltip at its old text.
void RectangularColouredButton::setColour (juce::Colour newColour)
{
    colour = newColour;
    // The digits omit alpha, so opaque and half-transparent red both read FF0000.
    setTooltip (colour.toDisplayString (false));
}

void RectangularColouredButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    RectangularButton::paintButton (g, highlighted, down);
    const auto& area = frames.content;

    // Only an alpha of zero means no colour; an alpha of 1 is still filled, however faint.
    if (colour.getAlpha() != 0)
    {
        // A disabled button shows its colour at half its own opacity.
        g.setColour (isEnabled() ? colour : colour.withMultipliedAlpha (0.5f));
        g.fillRect (area);
    }
    else if (! area.isEmpty())
    {
        drawEmptyColourSwatch (g, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
}
