#include "Encoder.h"

#include "ui/lookandfeel/EncoderLookAndFeel.h"

Encoder::Encoder (const juce::String& elementName, bool centred)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    setName (elementName);
    isCentred = centred;
    // Integer values fall on the look's detent tables.
    setRange (centred ? -24.0 : 0.0, 24.0, 1.0);
    setLookAndFeel (EncoderLookAndFeel::getInstance());
}

Encoder::~Encoder()
{
    setLookAndFeel (nullptr);
}

void Encoder::setEncoderColours (juce::Colour newColour0, juce::Colour newColour1, juce::Colour newColour2)
{
    colour0 = newColour0;
    colour1 = newColour1;
    colour2 = newColour2;
    repaint();
}
