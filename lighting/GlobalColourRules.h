#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// What one Global colour choice writes into each element tree of the model: the first rule whose
// conditions the element's name meets gives the colour words and the value each one takes.
struct GlobalColourRules
{
    enum class Value
    {
        chosen, // the chosen colour
        transparent, // "00000000"
        chosenOrWhiteWhenClear // the chosen colour, opaque white when it has alpha 0
    };

    struct Write
    {
        const char* word;
        Value value;
    };

    struct Rule
    {
        juce::StringArray nameContainsAnyOf;
        bool fullSizeOnly;
        juce::StringArray nameAlsoContainsAnyOf; // empty: no further condition
        std::vector<Write> writes;
        bool onlyExistingProperties; // writes only what the element already has
    };

    static const std::vector<Rule>& table();
    static const Rule& ruleFor (const juce::String& elementName, bool fullSize);

    // The property texts the rule writes into the element, in order (the name plus the word).
    static juce::StringPairArray writesFor (const juce::ValueTree& element, bool fullSize, juce::Colour chosen);
};
