#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

// One file fetched for an update: where from, where to, and how it ended. Shared by the
// download windows; run on their worker thread.
class UpdateFileDownload
{
public:
    UpdateFileDownload (juce::URL source, juce::File target);

    // Starts the download and waits for it, looking at the finished flag every 50 ms and
    // reporting the fraction done (negative while the total length is unknown). Ends with a
    // status (404 when the download could not be started or got no answer) or, when the thread was asked to stop
    // first, cancelled. False when cancelled.
    bool run (juce::Thread& worker, const std::function<void (double)>& reportProgress);

    const juce::URL& getSource() const noexcept { return source; }
    const juce::File& getTarget() const noexcept { return target; }
    int getStatus() const noexcept { return status; }
    bool wasCancelled() const noexcept { return cancelled; }

private:
    juce::URL source;
    juce::File target;
    std::unique_ptr<juce::URL::DownloadTask> task;
    std::atomic<int> status { 0 };
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (UpdateFileDownload)
};
