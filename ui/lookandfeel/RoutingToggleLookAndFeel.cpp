/*
 * Draws a routing cell in layers: flat background, round tick, then a covering fill if disabled.
 * drawToggleButton does the hover and disabled shading and hands the tick circle to drawTickBox,
 * which acts on the ticked flag and ignores the other state flags.
 */
#include "RoutingToggleLookAndFeel.h"

#include "ButtonLookGeometry.h"
#include "LookColours.h"

void RoutingToggleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver,
                                                 bool isDown)
{
    const auto background = (isMouseOver && button.isEnabled()) ? LookColours::hover : LookColours::titleBar;
    g.fillAll (background);

    const auto circle = ButtonLookGeometry::routingTickCircle (button.getWidth(), button.getHeight());
    drawTickBox (g, button, circle.getX(), circle.getY(), circle.getWidth(), circle.getHeight(),
                 button.getToggleState(), button.isEnabled(), isMouseOver, isDown);

    // A disabled cell hides its tick under a flat, darker fill.
    if (! button.isEnabled())
        g.fillAll (background.darker (0.1f));
}

void RoutingToggleLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                            float h, bool ticked, bool, bool, bool)
{
    if (! ticked)
        return;

    const juce::Rectangle<float> circle (x, y, w, h);
    // Only a colour set on the component itself counts; one set on the look is passed over for the
    // accent.
    g.setColour (component.isColourSpecified (juce::ToggleButton::tickColourId)
                     ? component.findColour (juce::ToggleButton::tickColourId)
                     : LookColours::accent);
    g.fillEllipse (circle);

    // The fit ignores proportions, so the shape area alone sets the tick's final size.
    const auto tick = getTickShape (0.4375f * h);
    g.setColour (LookColours::titleBar);
    g.fillPath (tick, tick.getTransformToScaleToFit (ButtonLookGeometry::routingTickShapeArea (circle), false));
}
