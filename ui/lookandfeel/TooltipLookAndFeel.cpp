/*
 * Lays out the tip text twice, once to size the window and once to paint it. Both passes go
 * through makeTooltipLayout, so font, wrapping and line breaks agree.
 */
#include "TooltipLookAndFeel.h"

#include "AppFonts.h"
#include "MenuLookGeometry.h"

juce::TextLayout TooltipLookAndFeel::makeTooltipLayout (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, appRegularFont.withHeight (16.0f), colour);

    juce::TextLayout layout;
    // Lines wrap at 400 pixels at most, and balancing evens out their lengths so a wrapped tip
    // does not end on a stray word.
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}

juce::Rectangle<int> TooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int> parentArea)
{
    const auto layout = makeTooltipLayout (tipText, juce::Colours::black);
    // The margins are totals for both sides: a layout of 100 by 20 asks for 114 by 26.
    return MenuLookGeometry::tooltipBounds ((int) (layout.getWidth() + 14.0f), (int) (layout.getHeight() + 6.0f),
                                            screenPos, parentArea);
}

void TooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // A fresh context paints black: no colour is chosen for the face.
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, width, height);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f), 1.0f);

    makeTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (width, height).toFloat());
}
