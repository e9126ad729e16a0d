/*
 * Paints a title-bar button and keeps its place in step with the main window. Each paint takes the
 * background from the enclosing window's look, draws one of two symbol paths by toggle state, then
 * reads the shared look's windowMaximised flag. That flag is polled here, so a change takes effect
 * at the button's next paint.
 */
#include "RavixLookAndFeel_DocumentWindowButton.h"

#include "LookColours.h"
#include "RavixLookAndFeel.h"
#include "TitleBarGeometry.h"

RavixLookAndFeel_DocumentWindowButton::RavixLookAndFeel_DocumentWindowButton (const juce::String& name, juce::Colour c,
                                                                              const juce::Path& normal,
                                                                              const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{}

void RavixLookAndFeel_DocumentWindowButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    auto background = juce::Colours::grey;

    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()) != nullptr)
            background = LookColours::panel;

    g.fillAll (background);

    auto symbolColour = (! isEnabled() || isDown) ? colour.withAlpha (0.6f) : colour;

    // Hover swaps the two colours: the symbol colour fills the button and the symbol itself is
    // drawn in the background colour.
    if (isHighlighted)
    {
        g.fillAll (symbolColour);
        symbolColour = background;
    }

    g.setColour (symbolColour);

    auto& shape = getToggleState() ? toggledShape : normalShape;
    const auto area = TitleBarGeometry::buttonSymbolArea (getWidth(), getHeight());
    g.fillPath (shape, shape.getTransformToScaleToFit (area, true));

    followMaximisedState();
}

void RavixLookAndFeel_DocumentWindowButton::followMaximisedState()
{
    auto* look = RavixLookAndFeel::getInstance();
    const bool maximised = look != nullptr && look->windowMaximised == 1;

    // shifted makes the height cut happen once per maximising; without it each repaint would trim
    // the button again.
    if (maximised && ! shifted)
    {
        shifted = true;
        setBounds (getBounds().withHeight (getHeight() - TitleBarGeometry::maximisedHeightLoss));
        setTransform (TitleBarGeometry::maximisedButtonTransform (baseTransform));
    }
    else if (! maximised && shifted)
    {
        setTransform ({});
        shifted = false;
    }
}
