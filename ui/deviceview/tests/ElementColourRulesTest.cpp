/*
 * Pins down the rules that turn an element's stored texts into the colours of its lit and unlit
 * states. The texts are hexadecimal ARGB; derive combines two of them with an off style and a
 * state, and gives no pair when a text it needs is empty. For a rainbow mode the pair comes from
 * the element's default colour instead. The tests are mostly tables of inputs and expected
 * results, with no components and no model.
 */
#include "ui/deviceview/DefaultElementColours.h"
#include "ui/deviceview/ElementColourRules.h"
#include "ui/deviceview/FaderLevelSources.h"

#include <gtest/gtest.h>

namespace
{
std::string argb (juce::Colour colour)
{
    // toHexString drops leading zeros, so transparent red would read ff0000; padding to eight
    // digits keeps the alpha visible.
    return juce::String::toHexString ((int) colour.getARGB()).paddedLeft ('0', 8).toStdString();
}
} // namespace

TEST (DefaultElementColours, TellingRowsAndUnknownKeys)
{
    const std::pair<const char*, const char*> rows[] {
        { "mute1", "ffff0000" },
        { "mute2", "ffff2500" },
        { "mute3", "ffff4b00" },
        { "muteChat", "fff9ff00" },
        { "FaderMeter0colour1", "ffd3ff00" },
        { "sampleClear", "ff19ff00" },
        { "FaderMeter0colour0", "ff00a2ff" },
        { "hardtuneEffect", "ff1900ff" },
        { "scribble3", "ffff00e0" },
        { "logoX", "ffff0025" },
    };
    for (const auto& [key, colour] : rows)
        EXPECT_EQ (DefaultElementColours::lookup (key), colour) << key;
    EXPECT_EQ (DefaultElementColours::keys().size(), 41);
    EXPECT_EQ (DefaultElementColours::lookup ("MUTE1"), "");
    EXPECT_EQ (DefaultElementColours::lookup ("FaderMeter0"), "");
}

TEST (ElementColourRules, ColourTexts)
{
    EXPECT_EQ (argb (ElementColourRules::fromText ("ff0000")), "00ff0000"); // transparent red
    EXPECT_EQ (argb (ElementColourRules::fromText ("#FF-00-FF-00")), "ff00ff00");
    EXPECT_EQ (argb (ElementColourRules::fromText ("")), "00000000");
    EXPECT_EQ (ElementColourRules::toText (juce::Colours::white), "ffffffff");
    EXPECT_EQ (ElementColourRules::toText (juce::Colours::transparentBlack), "0");
    EXPECT_EQ (ElementColourRules::toText (juce::Colour (0x0a0b0c0d)), "a0b0c0d");
    // The channels are scaled and cut off, not reduced by a fixed step: ff becomes 9f, 02 becomes
    // 01 and 01 becomes 00, while the alpha 80 stays.
    EXPECT_EQ (argb (ElementColourRules::darkened (juce::Colour (0x80ff0102))), "809f0001");
    EXPECT_EQ (argb (ElementColourRules::turned (juce::Colour (0xffff0000))), "ff00ffff");
}

TEST (ElementColourRules, DerivationOnPropertyChanges)
{
    struct Case
    {
        const char *colour0, *colour1, *offStyle, *state;
        bool derives;
        juce::uint32 on, off;
    };
    // In state 0 the lit colour is colour0; in state Empty or EMPTY it is colour1, so row four
    // gives ff0000ff and dims it to ff00009f. COLOUR2 takes the unlit colour from colour1, and
    // DIMMEDCOLOUR2 darkens it first. The text 0 counts as a colour, an empty text does not.
    // Upper-case DIMMED manages without colour1 unless the state needs it, whereas lower-case
    // dimmed does not. OFF and the unknown SPARKLE leave the unlit colour transparent black.
    const Case cases[] {
        { "ffff0000", "0", "DIMMED", "0", true, 0xffff0000, 0xff9f0000 },
        { "ffff0000", "ff00ff00", "COLOUR2", "0", true, 0xffff0000, 0xff00ff00 },
        { "ffff0000", "ff00ff00", "DIMMEDCOLOUR2", "0", true, 0xffff0000, 0xff009f00 },
        { "ffff0000", "ff0000ff", "DIMMED", "Empty", true, 0xff0000ff, 0xff00009f },
        { "ffff0000", "ff0000ff", "DIMMED", "EMPTY", true, 0xff0000ff, 0xff00009f },
        { "ffff0000", "0", "dimmed", "0", true, 0xffff0000, 0xff9f0000 },
        { "ffff0000", "", "dimmed", "0", false, 0, 0 },
        { "ffff0000", "", "DIMMED", "0", true, 0xffff0000, 0xff9f0000 },
        { "ffff0000", "", "COLOUR2", "0", false, 0, 0 },
        { "", "ff00ff00", "DIMMED", "0", false, 0, 0 },
        { "ffff0000", "", "DIMMED", "Empty", false, 0, 0 },
        { "ff0000", "0", "DIMMED", "0", true, 0x00ff0000, 0x009f0000 },
        { "ffff0000", "ff00ff00", "OFF", "1", true, 0xffff0000, 0 },
        { "ffff0000", "ff00ff00", "SPARKLE", "1", true, 0xffff0000, 0 },
    };
    for (const auto& c : cases)
    {
        const auto pair = ElementColourRules::derive (c.colour0, c.colour1, c.offStyle, c.state);
        SCOPED_TRACE (std::string (c.colour0) + "/" + c.colour1 + "/" + c.offStyle + "/" + c.state);
        ASSERT_EQ (pair.has_value(), c.derives);
        if (pair)
        {
            EXPECT_EQ (argb (pair->on), argb (juce::Colour (c.on)));
            EXPECT_EQ (argb (pair->off), argb (juce::Colour (c.off)));
        }
    }
}

TEST (ElementColourRules, LetterCaseOfTheOffStyle)
{
    // After a property change "dimmed" is DIMMED; when a rainbow mode ends it is no known style.
    const auto changed = ElementColourRules::derive ("ffff0000", "ff00ff00", "dimmed", "0");
    ASSERT_TRUE (changed.has_value());
    EXPECT_EQ (argb (changed->off), "ff9f0000");
    EXPECT_EQ (argb (ElementColourRules::deriveExact ("ffff0000", "ff00ff00", "dimmed", "0").off), "00000000");
    EXPECT_EQ (argb (ElementColourRules::deriveExact ("ffff0000", "ff00ff00", "DIMMED", "0").off), "ff9f0000");
    EXPECT_EQ (argb (ElementColourRules::deriveExact ("ffff0000", "ff00ff00", "OFF", "0").on), "ffff0000");
}

TEST (ElementColourRules, RainbowColours)
{
    struct Case
    {
        const char *key, *state;
        bool turned;
        juce::uint32 on, off;
    };
    // When turned is set, the lit colour is the default with its hue turned halfway, red to cyan;
    // otherwise it is white. The unlit colour is the default itself, or transparent black for an
    // empty pad or a name without a default.
    const Case cases[] {
        { "mute1", "0", true, 0xff00ffff, 0xffff0000 },
        { "mute1", "0", false, 0xffffffff, 0xffff0000 },
        { "sampleTopLeft", "Empty", false, 0xffffffff, 0 },
        { "unknownElement", "0", false, 0xffffffff, 0 },
    };
    for (const auto& c : cases)
    {
        const auto pair = ElementColourRules::rainbow (c.key, c.state, c.turned);
        EXPECT_EQ (argb (pair.on), argb (juce::Colour (c.on))) << c.key;
        EXPECT_EQ (argb (pair.off), argb (juce::Colour (c.off))) << c.key;
    }
}

TEST (ElementColourRules, GlowThresholds)
{
    struct Case
    {
        juce::uint8 alpha;
        float threshold;
        bool lit;
    };
    // The alpha counts as a fraction of 255 and the threshold is included: 0.6 is 153, so 153 is
    // lit and 152 is not; 0.5 falls at 127.5, between 127 and 128.
    const Case cases[] { { 127, 0.5f, false }, { 128, 0.5f, true }, { 152, 0.5f, true },
                         { 152, 0.6f, false }, { 153, 0.6f, true }, { 255, 0.6f, true } };
    for (const auto& c : cases)
        EXPECT_EQ (ElementColourRules::isLit (c.alpha, c.threshold), c.lit) << (int) c.alpha << " at " << c.threshold;
}

TEST (FaderLevelSources, ElevenLevelsByListIndex)
{
    EXPECT_EQ (FaderLevelSources::names().size(), 11);
    EXPECT_EQ (FaderLevelSources::nameAt (0), "micLevel");
    EXPECT_EQ (FaderLevelSources::nameAt (2), "musicLevel");
    EXPECT_EQ (FaderLevelSources::nameAt (10), "mic2headphoneSubLevel");
    // An index outside 0 to 10, on either side, gives an empty name.
    EXPECT_EQ (FaderLevelSources::nameAt (11), "");
    EXPECT_EQ (FaderLevelSources::nameAt (-1), "");
}
