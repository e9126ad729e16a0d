/*
 * Shows the wheel above a row of quick swatches and feeds both into the picker and the recent
 * palette. A swatch click sets the picker's colour with notice and then records it; a wheel
 * gesture has already set it silently, so its end only records it and sends a change message. The
 * palette's own change message comes back here and recolours the swatches.
 */
#include "ColourWheelContentComponent.h"

#include "ColourSelectionManager.h"

#include "ui/lookandfeel/UiScale.h"

ColourWheelContentComponent::ColourWheelContentComponent (const juce::String& nameOfComponent,
                                                          ColourPalette* recentColours,
                                                          ColourPalette* predefinedColours)
    : juce::Component (nameOfComponent),
      wheel (std::make_unique<ColourWheel> ("ColourWheel", wheelImageHashCode, wheelRadius())),
      recentPalette (recentColours), predefinedPalette (predefinedColours)
{
    addAndMakeVisible (*wheel);
    createSwatches();
    recentPalette->addChangeListener (this);
}

float ColourWheelContentComponent::wheelRadius()
{
    return (float) scaledLength (50.0f);
}

ColourWheelContentComponent::~ColourWheelContentComponent()
{
    for (auto* swatch : primarySwatches)
        swatch->removeListener (this);

    primarySwatches.clear();
    recentPalette->removeChangeListener (this);
    wheel.reset();
}

void ColourWheelContentComponent::createSwatches()
{
    const auto recent = recentPalette->getFirstColours();
    const auto predefined = predefinedPalette->getFirstColours();
    int nextRecent = 0, nextPredefined = 0;
    const auto side = scaledLength (32.0f);

    // Recent colours are used up first, then predefined ones, then transparent black: two recent
    // and two predefined colours would leave a fifth swatch empty.
    for (int i = 0; i < swatchCount; ++i)
    {
        auto colour = juce::Colours::transparentBlack;
        if (nextRecent < recent.size())
            colour = recent[nextRecent++];
        else if (nextPredefined < predefined.size())
            colour = predefined[nextPredefined++];

        auto* swatch = primarySwatches.add (
            new RectangularColouredButton ("PrimarySelect" + juce::String (i), side, side, colour));
        swatch->addListener (this);
        addAndMakeVisible (swatch);
    }
}

void ColourWheelContentComponent::refreshSwatches()
{
    const auto recent = recentPalette->getFirstColours();

    // Only as many swatches change as there are recent colours. Starting from predefined P, Q, R,
    // a first recent A gives A, Q, R: P is replaced, not shifted.
    for (int i = 0; i < recent.size() && i < primarySwatches.size(); ++i)
    {
        primarySwatches[i]->setColour (recent[i]);
        primarySwatches[i]->repaint();
    }
}

void ColourWheelContentComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshSwatches();
}

void ColourWheelContentComponent::wheelGestureEnded (juce::Colour colour)
{
    recentPalette->addColour (colour);
    sendChangeMessage();
}

void ColourWheelContentComponent::buttonClicked (juce::Button* button)
{
    auto* swatch = dynamic_cast<RectangularColouredButton*> (button);
    if (swatch == nullptr || ! primarySwatches.contains (swatch))
        return;

    // Copied first, because recording the colour can lead to a refresh that recolours this very
    // swatch.
    const auto colour = swatch->colour;
    if (auto* picker = findParentComponentOfClass<ColourSelectionManager>())
        picker->setColour (colour, true);

    recentPalette->addColour (colour);
}

void ColourWheelContentComponent::resized()
{
    const auto side = scaledLength (32.0f);
    for (int i = 0; i < primarySwatches.size(); ++i)
        primarySwatches[i]->setBounds (scaledLength ((float) (38 * i + 6)), scaledLength (115.0f), side, side);

    layoutWheel();
}

void ColourWheelContentComponent::layoutWheel()
{
    const auto r = scaledLength (50.0f);
    // An unchanged radius keeps the drawn picture in use instead of a rescaled copy.
    if ((float) r != wheel->radius)
        wheel->setRadius ((float) r);

    // At scale one a view 200 wide at x zero puts the wheel at 50; it ends at 8 + 100 = 108, above
    // the swatches at 115.
    wheel->setBounds (getX() + getWidth() / 2 - r, scaledLength (8.0f), 2 * r, 2 * r);
}
