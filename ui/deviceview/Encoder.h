#pragma once

#include "ui/lookandfeel/EncoderLookState.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary encoder of the device picture. Reverb and echo run 0 … 24 from the
// ring's start; pitch and gender are centred and run -24 … 24.
class Encoder : public juce::Slider,
                public EncoderLookState
{
public:
    Encoder (const juce::String& elementName, bool centred);
    ~Encoder() override;

    // The ring colours below and above the value and the knob disc colour.
    void setEncoderColours (juce::Colour newColour0, juce::Colour newColour1, juce::Colour newColour2);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoder)
};
