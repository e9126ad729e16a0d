#include "MixChangeListener.h"

#include "core/Identifiers.h"

namespace
{
struct OutputSlot
{
    const juce::Identifier& property;
    uint8_t code;
    int slot;
};

const OutputSlot outputSlots[] {
    { Ids::chat, 4, 0 },
    { Ids::sampler, 6, 1 },
    { Ids::stream, 2, 2 },
    { Ids::lineout, 8, 3 },
};
} // namespace

void MixChangeListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree.getType() != Ids::mixRoutingTree)
        return;

    const int value = tree[property];
    if (property == Ids::headphone)
    {
        monitoredMix = (uint8_t) (value - 1);
        monitoredMixChanged = true;
        return;
    }

    for (const auto& output : outputSlots)
    {
        if (property != output.property)
            continue;
        if (value == 1 || value == 2)
        {
            const bool onMixA = value == 1;
            assignment[(size_t) output.slot] = onMixA ? output.code : kNotFed;
            assignment[(size_t) output.slot + 4] = onMixA ? kNotFed : output.code;
        }
        assignmentChanged = true;
        return;
    }
}
