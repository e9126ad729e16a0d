#include "MixChangeListener.h"

#include "MixValue.h"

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

    const auto mix = MixValue::read (tree[property]);
    if (property == Ids::headphone)
    {
        // Only a real mix reaches the device: its byte is 0 or 1, nothing else.
        if (mix.has_value())
        {
            monitoredMix = (uint8_t) (*mix - MixValue::mixA);
            monitoredMixChanged = true;
        }
        return;
    }

    for (const auto& output : outputSlots)
    {
        if (property == output.property && mix.has_value())
        {
            const bool onMixA = *mix == MixValue::mixA;
            assignment[(size_t) output.slot] = onMixA ? output.code : kNotFed;
            assignment[(size_t) output.slot + 4] = onMixA ? kNotFed : output.code;
        }
    }
    // Any other change of the tree sends the assignment again as it stands.
    assignmentChanged = true;
}
