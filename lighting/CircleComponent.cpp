/*
 * Converts between pixel positions and polar coordinates around a circle's centre. Screen y grows
 * downwards while the angles need it upwards, so both directions of the conversion flip the sign
 * of y.
 */
#include "CircleComponent.h"

#include <cmath>

CircleComponent::CircleComponent (const juce::String& nameOfComponent, float initialRadius)
    : juce::Component (nameOfComponent), radius (initialRadius), centreX (initialRadius), centreY (initialRadius)
{}

float CircleComponent::angleOf (double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0f;

    // 180 / pi in single precision, as the wheel picture was drawn with.
    auto angle = (float) (std::atan (dy / dx) * 57.29577791868205);

    // The arctangent covers only -90 to 90 degrees, so the signs restore the quadrant: (-1, 1)
    // gives -45 and becomes 135, while (1, -1) also gives -45 but becomes 315.
    if (dx >= 0.0 && dy < 0.0)
        angle += 360.0f;
    else if (dx < 0.0)
        angle += 180.0f;

    if (angle > 360.0f)
        angle -= 360.0f;

    return angle;
}

CircleComponent::Polar CircleComponent::getPolarPosition (float x, float y) const
{
    const auto dx = (double) (x - centreX);
    const auto dy = (double) (centreY - y);
    return { (float) std::sqrt (dx * dx + dy * dy), angleOf (dx, dy) };
}

juce::Point<int> CircleComponent::getPointFromPolar (float distance, float angleDegrees) const
{
    return pointFromPolar ({ centreX, centreY }, distance, angleDegrees);
}

juce::Point<int> CircleComponent::pointFromPolar (juce::Point<float> centre, float distance, float angleDegrees)
{
    const auto a = angleDegrees * juce::MathConstants<float>::pi / 180.0f;
    // Centre and offset are rounded separately, so a fractional centre does not alter the rounded
    // offset.
    return { juce::roundToInt (centre.x) + juce::roundToInt (std::cos (a) * distance),
             juce::roundToInt (centre.y) - juce::roundToInt (std::sin (a) * distance) };
}
