#pragma once

#include "pages/mixer/MixAssignmentOwner.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "testing/ModelWriteLog.h"
#include "testing/Screenshot.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The mixer page as the mix assignment panel sees it: the monitor indexes it was asked to show.
struct RecordingAssignmentOwner : MixAssignmentOwner
{
    void refreshRoutingToggles (int monitorIndex) override { refreshed.push_back (monitorIndex); }
    std::vector<int> refreshed;
};

inline juce::ValueTree childOf (juce::ValueTree root, const juce::Identifier& name)
{
    return root.getOrCreateChildWithName (name, nullptr);
}

inline juce::ValueTree monitorTreeOf (juce::ValueTree root)
{
    return childOf (childOf (root, Ids::submixerTree), Ids::monitorTree);
}

// A screenshot for a person to look at, in test-output/mixer/.
inline void writeMixerScreenshot (const juce::Image& image, const juce::String& name)
{
    writeScreenshot (image, "mixer", name);
}
