/*
 * Builds property names from a tree's type and reads values through them; text goes through value,
 * which goes through property.
 */
#include "LightingElement.h"

const juce::StringArray& LightingElement::offStyles()
{
    // The order must match OffStyleItem, whose values index this list.
    static const juce::StringArray styles { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2" };
    return styles;
}

int LightingElement::itemForOffStyle (const juce::String& offStyle)
{
    if (offStyle == offStyles()[dimmedItem])
        return dimmedItem;
    return offStyle == offStyles()[dimmedInactiveItem] ? dimmedInactiveItem : inactiveColourItem;
}

juce::Identifier LightingElement::property (const juce::ValueTree& tree, const juce::String& word)
{
    return tree.getType().toString() + word;
}

juce::var LightingElement::value (const juce::ValueTree& tree, const juce::String& word, const juce::var& fallback)
{
    // An invalid tree has no type to build a name from, so it is tested first.
    return tree.isValid() ? tree.getProperty (property (tree, word), fallback) : fallback;
}

juce::String LightingElement::text (const juce::ValueTree& tree, const juce::String& word)
{
    return value (tree, word, juce::var()).toString();
}
