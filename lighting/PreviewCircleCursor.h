#pragma once

#include "CircleComponent.h"

class ColourWheel;

// The small disc that follows the pointer over the colour wheel and shows the colour under it.
class PreviewCircleCursor : public CircleComponent
{
public:
    PreviewCircleCursor (const juce::String& nameOfComponent, float initialRadius, ColourWheel& owner);

    void setFillColour (juce::Colour colour) { fillColour = colour; }
    void setOutlineColour (juce::Colour colour) { outlineColour = colour; }
    juce::Colour getFillColour() const noexcept { return fillColour; }

    void paint (juce::Graphics&) override;

    ColourWheel& wheel;
    juce::Colour outlineColour;
    juce::Colour fillColour;
    float outlineThickness;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreviewCircleCursor)
};
