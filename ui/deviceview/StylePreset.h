#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A built-in effect style: an embedded JSON text whose "parameters" member maps each model
// property of one effect group to {"isIntType", "value"}. Each style is parsed once a run.
class StylePreset
{
public:
    // The value a style parameter stands for: "value" as an integer truncated toward zero when
    // "isIntType" is true, else "value" rounded to single precision and kept as a double.
    static juce::var valueOf (const juce::var& parameter);

    // Sets every parameter of the style on the tree, in the style's member order, without undo.
    // A style without a "parameters" object sets nothing.
    static void apply (juce::ValueTree& tree, const juce::var& style);

    // The embedded style by its resource name ("REVERB_LIBRARY_json"), parsed; void when the
    // name is unknown or the text is no JSON. Every call, on any thread, gets the same parsed
    // object: read it, never change it.
    static juce::var parseResource (const char* resourceName);
};
