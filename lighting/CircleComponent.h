#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component that knows a circle: its radius and centre, and the polar coordinates of
// points around that centre. Angles run counter-clockwise from three o'clock, in degrees.
class CircleComponent : public juce::Component
{
public:
    struct Polar
    {
        float distance = 0.0f;
        float angle = 0.0f;
    };

    CircleComponent (const juce::String& nameOfComponent, float initialRadius);

    void setRadius (float newRadius) { radius = newRadius; }

    Polar getPolarPosition (float x, float y) const;
    juce::Point<int> getPointFromPolar (float distance, float angleDegrees) const;
    static juce::Point<int> pointFromPolar (juce::Point<float> centre, float distance, float angleDegrees);

    // The angle of the offset (dx to the right, dy upwards), 0 up to below 360 degrees; the
    // centre itself, where no angle exists, gives 0.
    static float angleOf (double dx, double dy);

    void paint (juce::Graphics&) override {}
    void resized() override {}

    float fullTurn = 360.0f;
    float radius;
    float centreX, centreY;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleComponent)
};
