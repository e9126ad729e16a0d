#pragma once

#include <juce_core/juce_core.h>

// The rainbow colour of each lit element of the device picture, shown while a rainbow LED
// animation runs. Both models use the one table; the lighting pages read it too, which is why
// it is a library of its own beside the picture.
class DefaultElementColours
{
public:
    // The colour text ("ffff0000") of an element key; empty text for a key the table lacks.
    static juce::String lookup (const juce::String& key);

    // The 41 keys in table order; entry i has hue i * 360 / 41 degrees.
    static const juce::StringArray& keys();
};
