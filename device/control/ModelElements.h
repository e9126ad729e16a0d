#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

// The bridge's shared reads of the model. An element is a child of the root named after it,
// holding its properties under the element's name as prefix ("mute2" holds "mute2state").
// The effect presets of the selected bank ("effects3") are the children "<effect>preset3".
class ModelElements
{
public:
    explicit ModelElements (juce::ValueTree modelRoot) : root (std::move (modelRoot)) {}

    juce::ValueTree getRoot() const { return root; }
    juce::String elementText (const juce::String& element, const juce::String& suffix) const;
    bool isElementOn (const juce::String& element) const;

    // "preset1".."preset6", after the selected effect bank.
    juce::String presetSuffix() const;
    juce::ValueTree selectedPreset (const juce::String& effect) const;
    bool isHardtuneStateOn() const;
    bool isSelectedEffectBank (const juce::String& bank) const;

    // The product last connected, as the settings remember it.
    static int32_t connectedProductId();
    // "effects3" gives "preset3".
    static juce::String presetSuffixOfBank (const juce::String& bank);

private:
    juce::ValueTree root;
};
