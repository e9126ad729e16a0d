#pragma once

#include <juce_data_structures/juce_data_structures.h>

// How the lighting pages read an element's tree: every property is named after the element
// followed by its word ("effects3" holds "effects3colour0"), and the inactive look is one of
// three off styles, each an item of the pages' inactive option lists.
struct LightingElement
{
    enum OffStyleItem
    {
        dimmedItem,
        inactiveColourItem,
        dimmedInactiveItem
    };

    // "DIMMED", "COLOUR2", "DIMMEDCOLOUR2", in item order.
    static const juce::StringArray& offStyles();
    // Anything but the two dimmed styles (also "OFF" or nothing) shows as the inactive colour.
    static int itemForOffStyle (const juce::String& offStyle);

    static juce::Identifier property (const juce::ValueTree& tree, const juce::String& word);
    // The stored value, or the fallback when the tree or the property is missing.
    static juce::var value (const juce::ValueTree& tree, const juce::String& word, const juce::var& fallback);
    // The stored value as text; missing reads as empty.
    static juce::String text (const juce::ValueTree& tree, const juce::String& word);
};
