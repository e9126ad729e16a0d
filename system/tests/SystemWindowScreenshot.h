#pragma once

#include "testing/TestOutputFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// A picture of a system window for a person to look at, as <name>.png in the test output folder.
inline void writeSystemWindowScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
