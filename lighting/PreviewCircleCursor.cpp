#include "PreviewCircleCursor.h"

#include "ui/lookandfeel/UiScale.h"

PreviewCircleCursor::PreviewCircleCursor (const juce::String& nameOfComponent, float initialRadius, ColourWheel& owner)
    : CircleComponent (nameOfComponent, initialRadius), wheel (owner), outlineThickness ((float) scaledLength (3.0f))
{}

void PreviewCircleCursor::paint (juce::Graphics& g)
{
    // The disc sits r below and to the right of the chosen point, so the pointer never hides it.
    const juce::Rectangle<float> disc (radius, radius, radius, radius);
    g.setColour (fillColour.withAlpha ((juce::uint8) 0xff));
    g.fillEllipse (disc);
    g.setColour (outlineColour.withAlpha ((juce::uint8) 0xff));
    g.drawEllipse (disc, outlineThickness);
}
