#pragma once

#include "testing/MainContentDouble.h"

#include "core/MainContentServices.h"
#include "system/ShellLauncher.h"
#include "testing/Eventually.h"
#include "testing/TestOutputFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The main content as far as the tutorial asks it: whether a device is connected.
using ConnectionStateDouble = MainContentDouble;

// Records the addresses and programs the help window would have opened.
class RecordingShellLauncher : public ShellLauncher
{
public:
    bool openWebAddress (const juce::String& address) override
    {
        requests.add ("open " + address);
        return true;
    }
    bool startProgram (const juce::File& program, const juce::String& arguments) override
    {
        requests.add ("start " + program.getFileName() + " " + arguments);
        return true;
    }

    juce::StringArray requests;
};

// A click as the user makes it: the button posts it, and the message loop delivers it.
inline void press (juce::Button& button)
{
    button.triggerClick();
    settle (30);
}

// Writes the picture into the test output folder under the name.
inline void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
