/*
 * Builds the three update windows without starting their work, checks their titles and button
 * counts, and saves each as a PNG in the test output folder. A second test runs a counting worker
 * in its progress window, once to the end and once cancelled. There a timer set before the
 * blocking runModally call looks at or clicks the window while the message loop runs.
 */
#include "system/DCPPollTask.h"
#include "system/UpdateDownloadBackgroundThread.h"
#include "system/UpdateDownloadTask.h"

#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& updateWindowsEnvironment = programEnvironment<LookTestEnvironment>();

struct ProgressShown : DCPPollTask
{
    // Progress is set here, so the picture is taken at 40 percent with no device being polled.
    ProgressShown() : DCPPollTask ("Device is Verifying Update\n\n", nullptr) { setProgress (0.4); }
};

void writePicture (juce::Component& content, const char* name)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    // A failed ASSERT leaves only this function; the calling test goes on to its next picture.
    ASSERT_TRUE (folder.createDirectory());
    const auto image = render (content, juce::Colours::black);
    ASSERT_TRUE (image.isValid()) << name;
    const auto file = folder.getChildFile (name);
    // A juce::FileOutputStream appends to an existing file, so an earlier picture has to go first
    // or the new PNG would follow the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// Looks at direct children only; a hidden button or one nested deeper is not counted.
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
    UpdateDownloadTask download (nowhere, target, {});
    UpdaterComponent::UpdateDownloadBackgroundThread checking (nowhere, target);
    ProgressShown poll;

    EXPECT_EQ (download.getTitle(), "Downloading Update\n\n");
    EXPECT_EQ (checking.getTitle(), "Checking For Updates");
    // The windows carry their titles as given, line breaks and all.
    EXPECT_EQ (download.getContent().getName(), "Downloading Update\n\n");
    EXPECT_EQ (poll.getContent().getName(), "Device is Verifying Update\n\n");
    EXPECT_EQ (buttonCount (download.getContent()), 1);
    EXPECT_EQ (buttonCount (checking.getContent()), 0);
    EXPECT_EQ (buttonCount (poll.getContent()), 1);

    writePicture (download.getContent(), "update-download-window.png");
    writePicture (checking.getContent(), "update-checking-window.png");
    writePicture (poll.getContent(), "update-device-progress-window.png");
}

namespace
{
// Counts to a hundred in steps of 10 ms unless asked to stop.
struct CountingWorker : UpdateWorkerWindow
{
    CountingWorker() : UpdateWorkerWindow ({ "Counting", true, "Cancel", 10000 }) {}
    void run() override
    {
        // A hundred waits of 10 ms make a run of about a second, so a timer at 200 ms falls inside
        // it. Cancelled there, the loop ends near step 20, a progress of about 0.2.
        for (int step = 1; step <= 100 && ! threadShouldExit(); ++step)
        {
            wait (10);
            setProgress (step / 100.0);
        }
    }
};

juce::Button* findButton (juce::Component& content)
{
    for (auto* child : content.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isVisible())
            return button;
    return nullptr;
}
} // namespace

TEST (UpdateWindows, TheWorkerRunsInTheProgressWindowUntilItEndsOrItsCancelButtonIsPressed)
{
    {
        CountingWorker worker;
        bool shownWhileRunning = false;
        // The lambda refers to locals of this block, so it has to fire before runModally returns.
        juce::Timer::callAfterDelay (200, [&] { shownWhileRunning = worker.getContent().isShowing(); });
        EXPECT_TRUE (worker.runModally());
        EXPECT_TRUE (shownWhileRunning);
        EXPECT_DOUBLE_EQ (worker.getProgress(), 1.0);
        EXPECT_FALSE (worker.wasCancelled());
    }
    {
        CountingWorker worker;
        juce::Timer::callAfterDelay (200, [&] {
            if (auto* button = findButton (worker.getContent()))
                button->triggerClick();
        });
        EXPECT_FALSE (worker.runModally());
        EXPECT_TRUE (worker.wasCancelled());
        EXPECT_LT (worker.getProgress(), 1.0);
    }
}
