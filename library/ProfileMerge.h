#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// How a loaded profile's trees go into the live model: tree by tree with the fader, mute,
// clear-button and sample-stack rules, leaving out every tree a profile never holds (the
// previews among them), so that a crafted file cannot start, register or clear anything.
// Message thread only.
class ProfileMerge
{
public:
    // The sample table's path of a sample name; empty when it has none.
    using SamplePath = std::function<juce::String (const juce::String& sampleName)>;

    // Trees a save strips and a load skips.
    static bool isTransientTree (const juce::Identifier& type);

    // Removes the stack's tracks whose sample file is gone, moves the later tracks down and
    // lowers the stack size by the number removed.
    static void repairSampleStack (juce::ValueTree& stack, const SamplePath& samplePath);

    // Steps of the load that change the live model, in their order; loaded is changed too (the
    // animation default, the stacks' repair).
    static void cleanLiveModel (juce::ValueTree& live);
    static void merge (juce::ValueTree& live, juce::ValueTree& loaded, const SamplePath& samplePath);
    // Re-announces the selected effect bank; returns it.
    static juce::String reannounceEffectBank (juce::ValueTree& live);
    // Every property of every tree below the root announced again, depth first.
    static void reannounceAll (juce::ValueTree& live);
    // The monitored output a profile carries becomes the headphone mix.
    static void fixUpMonitor (juce::ValueTree& live);
};
