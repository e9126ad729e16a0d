#include "system/DCPPollTask.h"
#include "system/UpdateDownloadBackgroundThread.h"
#include "system/UpdateDownloadTask.h"

#include "testing/ImageProbes.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>

namespace
{
const auto& updateWindowsEnvironment = programEnvironment<JuceTestEnvironment>();

struct ProgressShown : DCPPollTask
{
    ProgressShown() : DCPPollTask ("Device is Verifying Update\n\n", nullptr) { setProgress (0.4); }
};

void writePicture (juce::Component& content, const char* name)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    const auto image = render (content, juce::Colours::black);
    ASSERT_TRUE (image.isValid()) << name;
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

int buttonCount (juce::Component& content)
{
    int count = 0;
    for (auto* child : content.getChildren())
        count += (child->isVisible() && dynamic_cast<juce::Button*> (child) != nullptr) ? 1 : 0;
    return count;
}
} // namespace

TEST (UpdateWindows, PicturesOfTheThreeWindows)
{
    const juce::URL nowhere ("http://127.0.0.1:9/file");
    const juce::File target;
    UpdateDownloadTask download (nowhere, target);
    UpdaterComponent::UpdateDownloadBackgroundThread checking (nowhere, target);
    ProgressShown poll;

    EXPECT_EQ (download.getTitle(), "Downloading Update\n\n");
    EXPECT_EQ (checking.getTitle(), "Checking For Updates");
    EXPECT_EQ (buttonCount (download.getContent()), 1);
    EXPECT_EQ (buttonCount (checking.getContent()), 0);
    EXPECT_EQ (buttonCount (poll.getContent()), 1);

    writePicture (download.getContent(), "update-download-window.png");
    writePicture (checking.getContent(), "update-checking-window.png");
    writePicture (poll.getContent(), "update-device-progress-window.png");
}
