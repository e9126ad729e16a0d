/*
 * Draws the button that switches the picker's views and swaps its icon on each click. The toggle
 * state starts off with the animated icon visible, matching a picker that starts on the wheel. The
 * state and the picker's view each flip once per click, so changing the state without a click
 * notification would put them out of step.
 */
#include "ColourWheelColourSelectionToggle.h"

#include "ui/lookandfeel/UiScale.h"

namespace
{
juce::Rectangle<int> toggleInnerArea (juce::Rectangle<int> bounds)
{
    const auto inset = 2 * scaledLength (1.0f) + scaledLength (2.0f);
    return RectangularButton::inset (bounds.withZeroOrigin(), inset);
}
} // namespace

// innerArea has to stay declared before animatedIcon, whose construction reads it.
ColourWheelColourSelectionToggle::ColourWheelColourSelectionToggle (const juce::String& nameOfComponent, int width,
                                                                    int height)
    : RectangularButton (nameOfComponent, width, height), innerArea (toggleInnerArea ({ width, height })),
      wheelIcon ("colourWheelIcon"), animatedIcon ("animatedComponent", innerArea.getX(), innerArea.getY(),
                                                   innerArea.getWidth(), innerArea.getHeight())
{
    wheelIcon.setBounds (innerArea);
    // The icon lets clicks through, so they reach the button.
    wheelIcon.setInterceptsMouseClicks (false, true);
    addChildComponent (wheelIcon);

    animatedIcon.fadeOutFactor = 0.9f;
    animatedIcon.fadeInFactor = 1.5f;
    animatedIcon.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (animatedIcon);

    setClickingTogglesState (true);
}

void ColourWheelColourSelectionToggle::resized()
{
    RectangularButton::resized();
    innerArea = toggleInnerArea (getLocalBounds());
    wheelIcon.setBounds (innerArea);
    animatedIcon.updateScale();
    animatedIcon.setBounds (innerArea);
}

void ColourWheelColourSelectionToggle::clicked()
{
    // The button has already flipped its state here: on means the swatches are coming, so the
    // wheel icon shows the way back.
    const auto showWheel = getToggleState();
    wheelIcon.setVisible (showWheel);
    animatedIcon.setVisible (! showWheel);
}

void ColourWheelColourSelectionToggle::mouseEnter (const juce::MouseEvent& e)
{
    RectangularButton::mouseEnter (e);

    if (animatedIcon.isVisible() && animatedIcon.isEnabled())
        animatedIcon.startAnimation();
}

void ColourWheelColourSelectionToggle::mouseExit (const juce::MouseEvent& e)
{
    RectangularButton::mouseExit (e);

    // The icon finishes its current fade, then stops.
    if (animatedIcon.isVisible())
        animatedIcon.requestStop();
}

void ColourWheelColourSelectionToggle::mouseDown (const juce::MouseEvent& e)
{
    RectangularButton::mouseDown (e);
    pressed = true;
}

void ColourWheelColourSelectionToggle::mouseUp (const juce::MouseEvent& e)
{
    RectangularButton::mouseUp (e);
    pressed = false;
    repaint();
}

void ColourWheelColourSelectionToggle::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // The button's own flag replaces the down argument, which turns false when the pointer is
    // dragged off with the mouse still held.
    RectangularButton::paintButton (g, highlighted, pressed);
}
