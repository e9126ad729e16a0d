/*
 * Paints a single symbol over a flat background, choosing the colour from the button's state and
 * the shape from its toggle state. TitleBarGeometry gives the area, and the shape is scaled into
 * it on each paint.
 */
#include "DialogWindowLookAndFeel_DocumentWindowButton.h"

#include "LookColours.h"
#include "TitleBarGeometry.h"

DialogWindowLookAndFeel_DocumentWindowButton::DialogWindowLookAndFeel_DocumentWindowButton (const juce::String& name,
                                                                                            juce::Colour c,
                                                                                            const juce::Path& normal,
                                                                                            const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{}

void DialogWindowLookAndFeel_DocumentWindowButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    auto background = juce::Colours::grey;

    // Grey stays unless the button sits in a window whose look derives from LookAndFeel_V4; there
    // the fill is fully transparent and the title bar shows through.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()) != nullptr)
            background = LookColours::titleBar.withAlpha ((juce::uint8) 0);

    g.fillAll (background);

    auto symbolColour = (! isEnabled() || isDown) ? colour.withAlpha (0.6f) : colour;

    // Starts again from the plain colour, so hovering overrides the dimming of a pressed button.
    if (isHighlighted)
        symbolColour = colour.brighter (8.0f);

    g.setColour (symbolColour);

    auto& shape = getToggleState() ? toggledShape : normalShape;
    const auto area = TitleBarGeometry::buttonSymbolArea (getWidth(), getHeight());
    // The true keeps the shape's proportions in an area that isn't square.
    g.fillPath (shape, shape.getTransformToScaleToFit (area, true));
}
