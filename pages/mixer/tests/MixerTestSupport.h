#pragma once

#include "pages/mixer/MixAssignmentOwner.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Every announced change below the model root, as "tree.property=value", in order.
struct ModelWriteLog : juce::ValueTree::Listener
{
    explicit ModelWriteLog (juce::ValueTree rootToWatch) : root (rootToWatch) { root.addListener (this); }
    ~ModelWriteLog() override { root.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        writes.push_back (
            (tree.getType().toString() + "." + property.toString() + "=" + tree[property].toString()).toStdString());
    }

    juce::ValueTree root;
    std::vector<std::string> writes;
};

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
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile ("mixer").getChildFile (name + ".png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    EXPECT_GT (file.getSize(), 1000) << name;
}
