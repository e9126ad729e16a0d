#pragma once

#include <juce_graphics/juce_graphics.h>

// What the encoder look reads from the encoder it draws. The device picture's
// encoder carries it beside its slider base.
struct EncoderLookState
{
    virtual ~EncoderLookState() = default;

    // Centred encoders fill from the top toward the value, unipolar ones from the start.
    bool isCentred = false;
    juce::Colour colour0 { 0xffff0000 }; // the ring beyond the value (right of centre when centred)
    juce::Colour colour1 { 0xff008000 }; // the ring up to the value (left of centre when centred)
    juce::Colour colour2 { 0x00000000 }; // the knob disc
};
