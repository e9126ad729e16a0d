#pragma once

#include <juce_data_structures/juce_data_structures.h>

// One mic profile in memory: its "dspTree", "setupTree" and "micProfileUI" trees and whether it
// holds changes not yet written (mirrored in the user setting "isMicProfileDirty").
class MicProfile
{
public:
    MicProfile();

    // The profile's tree of that name; an invalid tree for any other name or a missing child.
    juce::ValueTree getChildTreeByName (const juce::Identifier& name) const;
    // Puts a copy of the tree in place of the profile's tree of its type.
    void setChildTree (const juce::ValueTree& tree);

    void setDirty (bool dirty);
    bool isDirty() const noexcept { return dirty; }

private:
    juce::ValueTree state { "MicProfileTree" };
    bool dirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfile)
};
