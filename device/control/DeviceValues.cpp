/*
 * Stateless conversions between model values and the numbers or names used for the device. Most
 * clamp or default out-of-range input instead of reporting it, so callers get a usable value
 * without checking for errors.
 */
#include "DeviceValues.h"

#include "ControlTables.h"

#include "core/Identifiers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace DeviceValues
{
// NaN and infinities give 0, and the clamp comes before the cast because casting an out-of-range
// double is undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int32_t nearest (double value)
{
    if (! std::isfinite (value))
        return 0;
    return (int32_t) std::nearbyint (juce::jlimit (-2147483648.0, 2147483647.0, value));
}

uint8_t levelOpcode (int32_t channel, int32_t mix)
{
    // Channel 3 in mix 2 gives 0x23. The channel must fit in four bits, or it runs into the mix.
    return (uint8_t) (channel | (mix << 4));
}

int32_t frequencyIndex (double hertz)
{
    if (! (hertz >= 1.0)) // also NaN
        hertz = 1.0;
    // 20 Hz gives 0, each octave adds 24, and the 1 Hz floor gives -104.
    return nearest (24.0 * std::log2 (hertz / 20.0));
}

int32_t gateAttenuation (int32_t amount)
{
    static const int32_t table[] { -6,  -7,  -8,  -9,  -10, -11, -12, -13, -14, -15, -16, -17,
                                   -18, -19, -20, -21, -22, -23, -24, -25, -26, -27, -28, -30 };
    if (amount >= 100)
        return -61;
    // Truncates: 50 gives entry 12, which is -18, and 99 gives entry 23, which is -30. From 100
    // on, the separate value above applies.
    const auto entry = (int) (0.24 * juce::jmax (0, amount));
    return table[juce::jlimit (0, 23, entry)];
}

float compressorRatio (int32_t index)
{
    static const float ratios[] { 1.0f, 1.1f, 1.2f, 1.4f, 1.6f,  1.8f,  2.0f, 2.5f,
                                  3.2f, 4.0f, 5.6f, 8.0f, 16.0f, 32.0f, 64.0f };
    return ratios[juce::jlimit (0, 14, index)];
}

uint32_t floatBits (float value)
{
    // Copying the bytes avoids the undefined behaviour of a pointer cast; 1.0f gives 0x3F800000.
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

uint32_t effectParameterWord (int32_t value)
{
    // -1 becomes 0x0FFFFFFF and then 0xFFFFFFFF. Values from 0 up pass unchanged, without the top
    // bits.
    return value < 0 ? ((uint32_t) (value + 268435456) | 0xF0000000u) : (uint32_t) value;
}

float miniValue (const juce::String& p, const juce::var& value)
{
    const int32_t v = value;
    // Names containing "_F" keep their fraction and are raised to at least 1; the others are cut
    // to integers first.
    float result = p.contains ("_F") ? (float) juce::jmax (1.0, (double) value) : (float) v;
    if (p.contains ("COMP") && ! p.contains ("COMP_THRESHOLD") && ! p.contains ("COMP_MAKEUPGAIN"))
    {
        if (p.contains ("RATIO"))
            result = compressorRatio (v);
    }
    else if (p.contains (Ids::MIC_GATE_ATTEN.toString()))
    {
        result = (float) gateAttenuation ((int32_t) result);
    }
    return result;
}

double encoderOutputLevel (double knob)
{
    // The line alone would give -28 at 0, so the off position is a separate case. Knob 12 gives
    // -14 and 24 gives 0.
    return knob == 0.0 ? -36.0 : knob * 1.1666666666666667 - 28.0;
}

int32_t snapPitchKnob (int32_t knob, int32_t range)
{
    const int32_t sign = knob < 0 ? -1 : 1;
    const int32_t a = std::abs (knob);
    const int32_t d24 = std::abs (a - 24);
    // Ties go outwards: with range 12, knob 12 gives 24. Otherwise 6 gives 12, 18 gives 24 and -7
    // gives -12.
    if (range == 12)
        return a < d24 ? 0 : 24 * sign;
    const int32_t d12 = std::abs (a - 12);
    if (a < d12)
        return 0;
    return d12 < d24 ? 12 * sign : 24 * sign;
}

uint8_t samplePadLight (const juce::String& state)
{
    return state == "Playing" ? 1 : state == "Recording" ? 3 : state == "Stopped" ? 2 : 4;
}

juce::String muteFunctionName (int32_t index)
{
    static const char* const names[] { "Mute All", "Mute to Stream", "Mute to Voice Chat", "Mute to Phones",
                                       "Mute to Line Out" };
    return index >= 0 && index < 5 ? names[index] : "";
}

int32_t muteFunctionIndex (const juce::String& text)
{
    // Matches case-sensitive parts of the text, so every name from muteFunctionName maps back to
    // its index. Unknown or empty text counts as 0, the same as "All".
    if (text.contains ("All"))
        return 0;
    if (text.contains ("Stream"))
        return 1;
    if (text.contains ("Chat"))
        return 2;
    if (text.contains ("Phones"))
        return 3;
    if (text.contains ("Line Out"))
        return 4;
    return 0;
}

juce::Identifier levelPropertyForChannel (int32_t channel)
{
    return ControlTables::levelPropertyForChannel (channel);
}
} // namespace DeviceValues
