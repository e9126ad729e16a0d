/*
 * Spreads the element keys evenly round the colour wheel and answers a key with the hexadecimal
 * ARGB text of its hue. The position of a name in keys() sets its colour, so inserting, moving or
 * removing a name changes the colours of others as well. The map is filled from that list on the
 * first lookup and only read afterwards.
 */
#include "DefaultElementColours.h"

#include <cmath>
#include <map>

namespace
{
// Full saturation and value: the colour of the hue, each channel to the nearest 0..255.
juce::String rainbowColourText (double hueDegrees)
{
    // The wheel has six sectors of 60 degrees; in each, one channel is full, one is zero and one
    // rises or falls. Entry 8, "FaderMeter0colour1", has hue 8 * 360 / 41 = 70.24, so sector is
    // 1.171, index 1 and falling 0.829. Red becomes 211, green 255 and blue 0, giving "ffd3ff00".
    const double sector = hueDegrees / 60.0;
    // The remainder brings a hue of 360 back to sector 0. Hues are expected to be zero or more;
    // the table's highest is 40 * 360 / 41, about 351.2.
    const int index = (int) std::floor (sector) % 6;
    const double rising = sector - std::floor (sector);
    const double falling = 1.0 - rising;
    double r = 0, g = 0, b = 0;
    switch (index)
    {
        case 0:
            r = 1, g = rising;
            break;
        case 1:
            r = falling, g = 1;
            break;
        case 2:
            g = 1, b = rising;
            break;
        case 3:
            g = falling, b = 1;
            break;
        case 4:
            r = rising, b = 1;
            break;
        default:
            r = 1, b = falling;
            break;
    }
    const auto channel = [] (double v) { return (juce::uint32) std::lround (v * 255.0); };
    // Alpha is fixed at ff, so the text has eight digits even though toHexString writes no leading
    // zeros.
    const juce::uint32 argb = 0xff000000u | (channel (r) << 16) | (channel (g) << 8) | channel (b);
    return juce::String::toHexString ((int) argb);
}

const std::map<juce::String, juce::String>& table()
{
    // A function static is built once, on first use, and C++ makes that initialisation
    // thread-safe.
    static const auto colours = [] {
        std::map<juce::String, juce::String> made;
        const auto& names = DefaultElementColours::keys();
        // The factor 360.0 keeps the division in floating point; with integers the hues would be
        // cut to whole degrees.
        for (int i = 0; i < names.size(); ++i)
            made[names[i]] = rainbowColourText (i * 360.0 / names.size());
        return made;
    }();
    return colours;
}
} // namespace

juce::String DefaultElementColours::lookup (const juce::String& key)
{
    // Keys are compared exactly, including letter case.
    const auto found = table().find (key);
    return found != table().end() ? found->second : juce::String();
}

const juce::StringArray& DefaultElementColours::keys()
{
    // Being a function static, the list is ready when table() first asks for it, whatever order
    // other static objects are initialised in.
    static const juce::StringArray names { "mute1",
                                           "mute2",
                                           "mute3",
                                           "mute4",
                                           "sampleBankC",
                                           "sampleBottomLeft",
                                           "sampleBottomRight",
                                           "muteChat",
                                           "FaderMeter0colour1",
                                           "FaderMeter1colour1",
                                           "FaderMeter2colour1",
                                           "FaderMeter3colour1",
                                           "sampleBankB",
                                           "sampleClear",
                                           "sampleBankA",
                                           "sampleTopLeft",
                                           "sampleTopRight",
                                           "swear",
                                           "effects6",
                                           "echoEncoder",
                                           "genderEncoder",
                                           "fxClear",
                                           "effects5",
                                           "FaderMeter0colour0",
                                           "FaderMeter1colour0",
                                           "FaderMeter2colour0",
                                           "FaderMeter3colour0",
                                           "effects4",
                                           "hardtuneEffect",
                                           "effects3",
                                           "reverbEncoder",
                                           "pitchEncoder",
                                           "robotEffect",
                                           "scribble1",
                                           "scribble2",
                                           "scribble3",
                                           "scribble4",
                                           "effects2",
                                           "effects1",
                                           "megaphoneEffect",
                                           "logoX" };
    return names;
}
