#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

// Detents, arcs, skin and colours of the rotary encoder look.
namespace EncoderGeometry
{
using PositionTable = std::map<float, float>;

// Proportional position to ring angle, for centred encoders.
PositionTable makePositionToAngle();

// Proportional position to detent step 0 … 12, for unipolar encoders.
PositionTable makePositionToStep();

constexpr double detentAngle = 0.392699; // π/8 per detent
constexpr float centreLeft = 6.183f; // the centre detent's edges
constexpr float centreRight = 6.383f;

// The detent angle a unipolar encoder shows for a position.
float unipolarDetentAngle (const PositionTable& positionToStep, float sliderPos, float rotaryStartAngle);

// The detent angle a centred encoder shows for a position.
float centredDetentAngle (const PositionTable& positionToAngle, float sliderPos);

struct Arc
{
    float from, to;
    juce::Colour colour;
};

struct Skin
{
    const char* ringPicture;
    const char* knobPicture;
    juce::Colour lowerShade, upperShade, marker;
};

// "white" in any letter case picks the white skin; anything else the black one.
Skin skinFor (const juce::String& ravixColour);

// The value arcs in painting order: the value, the marker and, for unipolar
// encoders, the rest of the ring.
std::vector<Arc> valueArcs (bool isCentred, const PositionTable& table, float sliderPos, float rotaryStartAngle,
                            float rotaryEndAngle, juce::Colour colour0, juce::Colour colour1, juce::Colour marker);

// Radius of the ring: half the smaller side, less 2.
int ringRadius (int width, int height);

juce::Colour knobDiscColour (juce::Colour colour2, bool enabled, bool highlighted);

// How far the knob picture is turned for the continuous angle.
float knobRotation (bool isCentred, float continuousAngle);
} // namespace EncoderGeometry
