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

    // What the application itself puts into a profile: the sampler page adds no track to a stack
    // that holds this many, a track has at most six properties (its name, gain, trim and fade
    // positions) and a stack three more (play mode and order, its size); a text typed into a list
    // or a name field has at most maxTextLength characters. The device has twelve stacks.
    static constexpr int maxTracksPerStack = 256;
    static constexpr int largestStackAttributes = maxTracksPerStack * 6 + 3;
    static constexpr int maxTextLength = 256;

    // The framework looks a tree's properties up one by one, so a file of hundreds of thousands
    // would freeze the window while it loads. Each cap stands well above what the application
    // writes: the model has some 120 elements, its largest element other than a stack some 150
    // attributes, its twelve stacks at most 12 x 1539. Empty when the XML fits, otherwise why not.
    static constexpr int maxElements = 4096;
    static constexpr int maxAttributesPerElement = 4096;
    static constexpr int maxAttributes = 65536;
    static_assert (maxAttributesPerElement >= 2 * largestStackAttributes);
    static_assert (maxAttributes >= 2 * 12 * largestStackAttributes + 4 * maxElements);
    static juce::String checkSize (const juce::XmlElement& xml);

    // Removes from a loaded tree, at any depth, every property that the model holds as a number
    // and whose text is wholly a number a double cannot hold as written ("nan", "-inf", "1e400",
    // "1E9999999999"): sliders never settle on such a value, and the framework's reader adds such
    // exponents up past an int. A text the model holds as text is never judged ("Infinity.wav",
    // "INFO", "Nanny" are names). The model is the tree the loaded one is merged into, each child
    // matched to the model's first child of its type; what the model lacks is not judged.
    static void dropNonFiniteNumbers (juce::ValueTree loaded, const juce::ValueTree& model);

    // A number, or a text that is wholly a number a double holds as written.
    static bool holdsNumber (const juce::var& value);
};
