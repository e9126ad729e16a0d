#include "UpdateWorkerWindow.h"

namespace
{
std::atomic<bool> workerWindowsShown { true };
UpdateWorkerWindow* currentModalWorkerWindow = nullptr;
constexpr int passOnIntervalMs = 50;
} // namespace

// The worker belongs to no window, so this window's thread only watches it: it passes the
// worker's progress on and turns the cancel button's stop request into the worker's cancel.
class UpdateWorkerWindow::ProgressWindow : public juce::ThreadWithProgressWindow
{
public:
    explicit ProgressWindow (UpdateWorkerWindow& workerWindow)
        : juce::ThreadWithProgressWindow (workerWindow.look.title, workerWindow.look.showsProgress,
                                          workerWindow.look.cancelText.isNotEmpty(), workerWindow.look.stopTimeoutMs,
                                          workerWindow.look.cancelText, nullptr),
          worker (workerWindow)
    {
        getAlertWindow()->setName (worker.look.title);
        setProgress (worker.progress);
    }

    void run() override
    {
        while (! worker.waitForThreadToExit (passOnIntervalMs))
        {
            setProgress (worker.progress);
            // The window's own wait for a stop is bounded; the worker's end is waited for with
            // the message loop turning, as without a window.
            if (threadShouldExit())
            {
                worker.cancel();
                return;
            }
        }
        setProgress (worker.progress);
    }

private:
    UpdateWorkerWindow& worker;
};

UpdateWorkerWindow::UpdateWorkerWindow (Look windowLook)
    : juce::Thread (windowLook.title.trim().isNotEmpty() ? windowLook.title.trim() : "Update worker"),
      look (std::move (windowLook))
{}

UpdateWorkerWindow::~UpdateWorkerWindow()
{
    stopThread (look.stopTimeoutMs);
    window.reset();
}

void UpdateWorkerWindow::setWindowsShown (bool shown)
{
    workerWindowsShown = shown;
}

UpdateWorkerWindow* UpdateWorkerWindow::getCurrentModal() noexcept
{
    return currentModalWorkerWindow;
}

UpdateWorkerWindow::ProgressWindow& UpdateWorkerWindow::makeWindow()
{
    if (window == nullptr)
        window = std::make_unique<ProgressWindow> (*this);
    return *window;
}

juce::Component& UpdateWorkerWindow::getContent()
{
    return *makeWindow().getAlertWindow();
}

void UpdateWorkerWindow::cancel()
{
    cancelPressed = true;
    signalThreadShouldExit();
}

bool UpdateWorkerWindow::runModally()
{
    cancelPressed = false;
    const juce::ScopedValueSetter<UpdateWorkerWindow*> modal (currentModalWorkerWindow, this);
    auto* messages = juce::MessageManager::getInstance();
    startThread();
    if (workerWindowsShown)
    {
        // The window's timer stops its thread and ends its modal state when the worker has ended
        // or was cancelled. Once the application quits the loop runs no more timers: the quit
        // cancels the worker and stops the window's thread itself.
        auto& progress = makeWindow();
        progress.launchThread();
        while ((progress.isThreadRunning() || progress.getAlertWindow()->isCurrentlyModal (false))
               && ! messages->hasStopMessageBeenSent())
            messages->runDispatchLoopUntil (20);
        if (messages->hasStopMessageBeenSent())
        {
            cancel();
            progress.stopThread (look.stopTimeoutMs);
        }
        window.reset();
    }
    // Without a window, or after the window's cancel until the worker has ended.
    while (isThreadRunning())
    {
        if (messages->hasStopMessageBeenSent())
        {
            cancel();
            waitForThreadToExit (20);
        }
        else
            messages->runDispatchLoopUntil (20);
    }
    return ! cancelPressed;
}

void UpdateWorkerWindow::launch()
{
    cancelPressed = false;
    startThread();
    if (workerWindowsShown)
        makeWindow().launchThread();
}
