/*
 * Works out the on and off colours of a lit element from its stored texts, its off style and its
 * state. derive and deriveExact pick the on colour by state, turn the style text into an index and
 * let pairForStyle build the pair; rainbow starts from the element's default colour instead.
 * Results depend on the arguments and the constant default table alone.
 */
#include "ElementColourRules.h"

#include "DefaultElementColours.h"

namespace
{
// c0 is the on colour already chosen by state, so for an "Empty" pad c0 and c1 are both colour1.
ElementColourRules::Pair pairForStyle (juce::Colour c0, juce::Colour c1, int style)
{
    switch (style)
    {
        case 0:
            return { c0, ElementColourRules::darkened (c0) };
        case 1:
            return { c0, c1 };
        case 2:
            return { c0, ElementColourRules::darkened (c1) };
        // "OFF" and styles nobody knows: dark when off, as the device's off style 0.
        default:
            return { c0, juce::Colours::transparentBlack };
    }
}

// The position in styles is the case number in pairForStyle, so the two must change together; -1
// reaches its default case.
int styleIndex (const juce::String& offStyle, bool ignoreCase)
{
    const char* styles[] { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2" };
    for (int i = 0; i < 3; ++i)
        if (ignoreCase ? offStyle.equalsIgnoreCase (styles[i]) : offStyle == styles[i])
            return i;
    return -1;
}
} // namespace

juce::Colour ElementColourRules::fromText (const juce::String& text)
{
    return juce::Colour ((juce::uint32) text.getHexValue32());
}

juce::String ElementColourRules::toText (juce::Colour colour)
{
    return juce::String::toHexString ((int) colour.getARGB());
}

juce::Colour ElementColourRules::darkened (juce::Colour colour)
{
    // For example 200 becomes 125, and 255 becomes 159 from 159.375.
    const auto dim = [] (juce::uint8 v) { return (juce::uint8) (v * 0.625); };
    return juce::Colour (dim (colour.getRed()), dim (colour.getGreen()), dim (colour.getBlue()), colour.getAlpha());
}

juce::Colour ElementColourRules::turned (juce::Colour colour)
{
    return colour.withRotatedHue (0.5f);
}

std::optional<ElementColourRules::Pair> ElementColourRules::derive (const juce::String& colour0,
                                                                    const juce::String& colour1,
                                                                    const juce::String& offStyle,
                                                                    const juce::String& state)
{
    const auto on = isEmptyState (state) ? colour1 : colour0;
    if (on.isEmpty())
        return std::nullopt;
    // "DIMMED" makes both colours from the on colour alone, so it can do without colour1.
    if (offStyle != "DIMMED" && (on.isEmpty() || colour1.isEmpty()))
        return std::nullopt;
    return pairForStyle (fromText (on), fromText (colour1), styleIndex (offStyle, true));
}

ElementColourRules::Pair ElementColourRules::deriveExact (const juce::String& colour0, const juce::String& colour1,
                                                          const juce::String& offStyle, const juce::String& state)
{
    // There is no check for empty texts here: an empty text reads as 0, which is transparent
    // black.
    const auto on = isEmptyState (state) ? colour1 : colour0;
    return pairForStyle (fromText (on), fromText (colour1), styleIndex (offStyle, false));
}

ElementColourRules::Pair ElementColourRules::rainbow (const juce::String& elementKey, const juce::String& state,
                                                      bool turnHue)
{
    // An "Empty" state and a key the table lacks both end as transparent black.
    const auto colour = fromText (isEmptyState (state) ? "00000000" : DefaultElementColours::lookup (elementKey));
    return { turnHue ? turned (colour) : juce::Colours::white, colour };
}

bool ElementColourRules::isLit (juce::uint8 alpha, float threshold)
{
    // With a threshold of 0.5, alpha 127 (0.498) stays dark and 128 (0.502) lights.
    return (float) alpha / 255.0f >= threshold;
}
