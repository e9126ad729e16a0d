#pragma once

#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A screenshot for a person to look at, as <name>.png in a folder of the test output.
inline void writeScreenshot (const juce::Image& image, const juce::String& folder, const juce::String& name)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile (folder).getChildFile (name + ".png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    EXPECT_GT (file.getSize(), 1000) << name;
}
