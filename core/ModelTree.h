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

    // Real profiles hold about a hundred elements of at most some fifty attributes. The framework
    // looks a tree's properties up one by one, so a far larger file would freeze the window while
    // it loads: empty when the XML fits these caps, otherwise why not.
    static constexpr int maxElements = 4096;
    static constexpr int maxAttributesPerElement = 512;
    static constexpr int maxAttributes = 65536;
    static juce::String checkSize (const juce::XmlElement& xml);

    // Removes every property, at any depth, whose text reads as a number that is not finite ("nan",
    // "inf", "1e400"): sliders never settle on such a value. The model keeps what it held, its
    // default in a fresh model.
    static void dropNonFiniteNumbers (juce::ValueTree tree);
};
