#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The ".preset" file of one effect bank: a root element named after the preset with its "name",
// and one element per effect group holding that group's bank tree as attributes.
class PresetFile
{
public:
    // The seven effect groups in file order.
    static const juce::StringArray& groupNames();

    // A property value as the file holds it: integers in decimal, floating-point numbers with 20
    // decimals, booleans "1" or "0", texts (values read from a file among them) as they are.
    static juce::String valueText (const juce::var& value);

    // The file name a preset name is saved under: path separators, drive colons and characters
    // Windows refuses become "_", and a reserved device name ("CON", "LPT1" ...) gets a leading
    // "_", so that the file stays a plain child of the presets folder. Empty for an empty name.
    static juce::String fileNameFor (const juce::String& presetName);

    // The root tag: the name's blanks and every character that cannot stand in an XML name as "_".
    static juce::String rootTagFor (const juce::String& presetName);

    // The whole file text; the trees are the bank's trees in group order, invalid ones for
    // missing groups (written as elements without attributes).
    static juce::String createText (const juce::String& presetName, const juce::Array<juce::ValueTree>& groupTrees);

    // The preset as a tree (root attributes as properties, one child per element; every value a
    // text), or an invalid tree with the reason in error when the file cannot be read, is no
    // well-formed XML or holds none of the group elements.
    static juce::ValueTree read (const juce::File& file, juce::String& error);
};
