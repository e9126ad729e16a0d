#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// A worker thread shown in the framework's progress window: a title, optionally a progress bar
// and a cancel button. The window's own thread watches the worker and passes its progress on;
// headless runs (setWindowsShown (false)) run the same worker without a window.
class UpdateWorkerWindow : public juce::Thread
{
public:
    struct Look
    {
        juce::String title;
        bool showsProgress = false;
        // Empty: no cancel button.
        juce::String cancelText;
        int stopTimeoutMs = 10000;
    };

    explicit UpdateWorkerWindow (Look look);
    // Asks the worker to stop and waits for it up to the look's stop timeout.
    ~UpdateWorkerWindow() override;

    // Shows the window, runs the worker and turns the message loop until the worker has ended
    // (message thread). False when the worker was cancelled.
    bool runModally();
    // Shows the window and starts the worker without waiting; the window closes when it ends.
    void launch();

    // What the cancel button does: asks the worker to stop.
    void cancel();
    bool wasCancelled() const noexcept { return cancelPressed; }

    // The fraction done; negative while unknown (an indeterminate bar).
    double getProgress() const noexcept { return progress; }
    const juce::String& getTitle() const noexcept { return look.title; }

    // The progress window's box, for pictures of it (it joins the desktop when made).
    juce::Component& getContent();

    // The window whose modal run is turning the message loop now, if any (message thread).
    static UpdateWorkerWindow* getCurrentModal() noexcept;

    // Headless test runs turn the window off; the worker runs the same.
    static void setWindowsShown (bool shown);

protected:
    void setProgress (double fraction) noexcept { progress = fraction; }

private:
    class ProgressWindow;

    ProgressWindow& makeWindow();

    const Look look;
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> cancelPressed { false };
    std::unique_ptr<ProgressWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateWorkerWindow)
};
