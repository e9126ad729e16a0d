#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

// The virtual mixer's reads of the model: the mute function of each mute button.
class ValueTreeInterface
{
public:
    explicit ValueTreeInterface (juce::ValueTree modelRoot) : root (std::move (modelRoot)) {}

    // Function code of mute 1-4 (fader mutes, by their "Function" text) or 5 (the cough
    // button, by its number); 0 (mute all) when the model holds none.
    int32_t getMuteFunction (int32_t index) const;

    // 0 all, 1 to stream, 2 to chat mic, 3 to phones, 4 to line out, 5 unknown.
    static int32_t parseMuteFunction (const juce::String& text);

private:
    juce::ValueTree root;
};
