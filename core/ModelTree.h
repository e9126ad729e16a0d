#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

// Helpers for the one model tree that the whole application shares by pointer.
class ModelTree
{
public:
    static inline const juce::Identifier rootType { "ValueTreeRoot" };
    static inline const juce::Identifier version { "version" };
    static inline const juce::Identifier loudness { "loudness" };

    // The model root as the content component creates it: version 3.0, loudness "100".
    static std::shared_ptr<juce::ValueTree> createRoot();

    // An element's own property: the element name followed by the suffix ("mute1" + "colour0").
    static juce::Identifier elementProperty (const juce::String& elementName, const juce::String& suffix);

    // Colours are stored as eight hex digits AARRGGBB, in either letter case.
    static juce::Colour colourFromText (const juce::var& value);
    static juce::String colourToText (juce::Colour colour);
};
