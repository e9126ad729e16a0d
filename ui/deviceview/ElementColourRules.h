#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// How the lit elements of the device picture turn their model texts into light colours.
class ElementColourRules
{
public:
    struct Pair
    {
        juce::Colour on, off;
    };

    // Every hexadecimal digit of the text, in order ("ff0000" is transparent red).
    static juce::Colour fromText (const juce::String& text);
    // Lower case without leading zeros: "ffffffff", "0".
    static juce::String toText (juce::Colour colour);

    // Red, green and blue times 0.625, truncated; alpha kept.
    static juce::Colour darkened (juce::Colour colour);
    // The hue half a turn on; saturation, brightness and alpha kept.
    static juce::Colour turned (juce::Colour colour);

    // After a change of a colour, the off style or the state: nothing when the texts do not
    // make a pair. The off style is compared ignoring letter case.
    static std::optional<Pair> derive (const juce::String& colour0, const juce::String& colour1,
                                       const juce::String& offStyle, const juce::String& state);
    // When a rainbow mode ends: always a pair; the off style must match exactly.
    static Pair deriveExact (const juce::String& colour0, const juce::String& colour1, const juce::String& offStyle,
                             const juce::String& state);

    // Colours of a rainbow mode from the element's default colour: turned (Rainbow Retro) or
    // plain with white as the on colour. An "Empty" pad shows no default colour.
    static Pair rainbow (const juce::String& elementKey, const juce::String& state, bool turnHue);

    // A glow pixel lights when its alpha, as a fraction of 255 in single precision, reaches
    // the threshold.
    static bool isLit (juce::uint8 alpha, float threshold);

    static bool isEmptyState (const juce::String& state) { return state.equalsIgnoreCase ("Empty"); }
};
