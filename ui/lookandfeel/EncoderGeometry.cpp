/*
 * Turns a slider's proportional position into snapped ring angles and coloured arcs, using two
 * ordered tables that the caller builds and passes back in. Unipolar positions look up a step
 * number that is then scaled to an angle, while centred ones look up the angle itself, so
 * valueArcs needs the table that matches isCentred. The other functions choose colours, sizes and
 * rotation, and nothing here keeps state.
 */
#include "EncoderGeometry.h"

namespace EncoderGeometry
{
PositionTable makePositionToAngle()
{
    return { { 0.062501f, 3.891899f }, { 0.145834f, 4.284598f }, { 0.229168f, 4.677297f }, { 0.312501f, 5.069996f },
             { 0.395834f, 5.462695f }, { 0.479168f, 5.855394f }, { 0.5f, 6.283f },         { 0.520832f, 6.710606f },
             { 0.604166f, 7.103305f }, { 0.687499f, 7.496004f }, { 0.770831f, 7.888703f }, { 0.854166f, 8.281402f },
             { 0.937499f, 8.674101f } };
}

PositionTable makePositionToStep()
{
    return { { 0.0f, 0.0f },       { 0.041666f, 1.0f },  { 0.124999f, 2.0f }, { 0.208332f, 3.0f }, { 0.291666f, 4.0f },
             { 0.374999f, 5.0f },  { 0.458332f, 6.0f },  { 0.541666f, 7.0f }, { 0.624999f, 8.0f }, { 0.708332f, 9.0f },
             { 0.791666f, 10.0f }, { 0.874999f, 11.0f }, { 0.95832f, 12.0f }, { 1.0f, 12.0f } };
}

namespace
{
// The value at the greatest key not above the position (the first entry below all keys).
float atOrBelow (const PositionTable& table, float position)
{
    auto it = table.upper_bound (position);
    if (it != table.begin())
        --it;
    return it->second;
}

// The value at the smallest key not below the position (the last entry above all keys).
float atOrAbove (const PositionTable& table, float position)
{
    auto it = table.lower_bound (position);
    if (it == table.end())
        --it;
    return it->second;
}
} // namespace

float unipolarDetentAngle (const PositionTable& positionToStep, float sliderPos, float rotaryStartAngle)
{
    if ((double) sliderPos < 0.041666)
        return rotaryStartAngle;

    // Position 0.5 finds key 0.458332, step 6, and so 6 * 0.392699 + 3.76991153 = 6.126.
    const double step = atOrBelow (positionToStep, sliderPos);
    return (float) (step * detentAngle + 3.76991153);
}

float centredDetentAngle (const PositionTable& positionToAngle, float sliderPos)
{
    // An exact centre starts at the left edge, so the value arc spans 6.183 to 6.383; 0.49 would
    // find the 0.5 key and give 6.283.
    if (sliderPos == 0.5f)
        return centreLeft;

    // Both halves snap toward the centre: 0.3 takes the key 0.312501 and angle 5.069996, 0.7 takes
    // 0.687499 and 7.496004.
    if (sliderPos < 0.5f)
        return atOrAbove (positionToAngle, sliderPos);

    return atOrBelow (positionToAngle, sliderPos);
}

Skin skinFor (const juce::String& ravixColour)
{
    if (ravixColour.equalsIgnoreCase ("white"))
        return { "rotary_encoder_ring_white_png", "rotary_encoder_knob_white_png", juce::Colour (0x2e000000),
                 juce::Colour (0xa6ffffff), juce::Colour (0xff555555) };

    return { "rotary_encoder_ring_png", "rotary_encoder_knob_png", juce::Colour (0x0cffffff), juce::Colour (0x33ffffff),
             juce::Colour (0xffffffff) };
}

std::vector<Arc> valueArcs (bool isCentred, const PositionTable& table, float sliderPos, float rotaryStartAngle,
                            float rotaryEndAngle, juce::Colour colour0, juce::Colour colour1, juce::Colour marker)
{
    const float detent = (float) detentAngle;

    if (! isCentred)
    {
        const float a = unipolarDetentAngle (table, sliderPos, rotaryStartAngle);
        return { { rotaryStartAngle, a, colour1 }, { a, a + detent, marker }, { a + detent, rotaryEndAngle, colour0 } };
    }

    const float a = centredDetentAngle (table, sliderPos);

    // Painted later, the marker covers the outer end of the value arc: at 0.3 the value runs from
    // 5.070 to 6.383 and the marker from 5.070 to 5.463.
    if (sliderPos <= 0.5f)
        return { { a, centreRight, colour1 }, { a, a + detent, marker } };

    return { { centreLeft, a, colour0 }, { a - detent, a, marker } };
}

int ringRadius (int width, int height)
{
    // The halves are whole numbers: 50 by 41 gives 20 - 2 = 18.
    return juce::jmin (width / 2, height / 2) - 2;
}

juce::Colour knobDiscColour (juce::Colour colour2, bool enabled, bool highlighted)
{
    if (! enabled)
        return juce::Colour (0x80808080);

    // withAlpha replaces the alpha, so a fully transparent colour2 still shows; the cast selects
    // the 8-bit overload, since an int would be ambiguous.
    return colour2.withAlpha ((juce::uint8) (highlighted ? 0xff : 0xb3));
}

float knobRotation (bool isCentred, float continuousAngle)
{
    return continuousAngle - (isCentred ? 3.13f : 2.22f);
}
} // namespace EncoderGeometry
