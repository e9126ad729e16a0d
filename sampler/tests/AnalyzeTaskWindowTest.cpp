/*
 * Runs a loudness analysis of a one-minute WAV with a processor slowed down enough to be
 * interrupted, and cancels it through the real progress window. The analysis call occupies the
 * test until the run ends, so a repeating timer, started beforehand, does the user's part: it
 * finds the modal window, records what it shows and clicks CANCEL. The recorded values outlive the
 * window and are checked after the call returns. The window's picture is also kept as a PNG in the
 * test output folder.
 */
#include "sampler/AnalyzeTask.h"

#include "BareXServer.h"
#include "SampleFiles.h"
#include "device/control/LambdaRepeatingTimer.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
const auto& analyzeWindowEnvironment = programEnvironment<JuceTestEnvironment>();

// Takes its time over every block, so the window stays up until the test presses CANCEL.
class SlowProcessor final : public OWLoudnessProc
{
public:
    int32_t init (const OWLoudnessFormat*, const OWLoudnessParameters*) override { return 0; }
    int32_t beginPass (int32_t, OWLoudnessCallback, void*) override { return 0; }
    int32_t process (float* const*, int32_t, void*) override
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return 0;
    }
    int32_t endPass (int32_t, void*) override { return 0; }
    int32_t getResult (OWLoudnessResult* result) override
    {
        // Not zero, so that the gain of exactly 1 expected after the cancel tells an unused result
        // from an applied one.
        result->correction = -6.0f;
        return 0;
    }
};

template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches = nullptr)
{
    // Depth first, each child before its own descendants; the parent itself is not tested. Without
    // a predicate the first component of the type is taken, and nullptr means the whole subtree
    // has none.
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && (matches == nullptr || matches (*typed)))
            return typed;
        if (auto* found = findChild<Type> (*child, matches))
            return found;
    }
    return nullptr;
}

TEST (AnalyzeTaskWindow, showsTitleProgressAndCancelAndEndsAsCancelledWhenCancelIsPressed)
{
    tolerateMissingWindowManager();
    TemporaryHome home;
    const auto file = home.getFolder().getChildFile ("long.wav");
    ASSERT_TRUE (writeStereoWav (file, 48000.0, 60 * 48000, [] (int64_t first, int count, float* l, float* r) {
        for (int i = 0; i < count; ++i)
            l[i] = r[i] = 0.1f * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * (double) (first + i) / 48000.0);
    }));
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    AnalyzeTask task (file.getFullPathName(), formats, 48000.0f,
                      { [] { return new SlowProcessor(); },
                        [] (OWLoudnessProc* processor) { delete static_cast<SlowProcessor*> (processor); } });

    juce::String title;
    bool hasProgressBar = false;
    bool pressed = false;
    juce::Image screenshot;
    // Called every 300 ms, so it must cope with a window that is not up yet: it returns and tries
    // again at the next tick. Once pressed is set, later ticks do nothing, which keeps it to one
    // click and one set of recorded values.
    LambdaRepeatingTimer pressCancel ([&] {
        auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (window == nullptr || ! window->isShowing() || pressed)
            return;
        auto* cancel = findChild<juce::TextButton> (
            *window, [] (juce::TextButton& button) { return button.getButtonText() == "CANCEL"; });
        if (cancel == nullptr)
            return;
        title = window->getName();
        hasProgressBar = findChild<juce::ProgressBar> (*window) != nullptr;
        // Taken before the click, while the window is certain to be there still.
        screenshot = window->createComponentSnapshot (window->getLocalBounds());
        pressed = true;
        cancel->triggerClick();
    });
    pressCancel.startTimer (300);

    EXPECT_FALSE (task.analyse()) << "CANCEL ends the run as cancelled";
    pressCancel.stopTimer();

    EXPECT_TRUE (pressed) << "no window with a CANCEL button came up";
    EXPECT_EQ (title, "Analyzing Track\n\n");
    EXPECT_TRUE (hasProgressBar);
    EXPECT_EQ (task.getGain(), 1.0f);

    ASSERT_TRUE (screenshot.isValid());
    const auto folder = juce::File (testOutputFolder().u8string());
    folder.createDirectory();
    const auto png = folder.getChildFile ("sampler_analysis_window.png");
    // FileOutputStream appends to an existing file, so a PNG left by an earlier run has to go
    // first.
    png.deleteFile();
    juce::FileOutputStream out (png);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (screenshot, out));
}
} // namespace
