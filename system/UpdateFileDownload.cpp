#include "UpdateFileDownload.h"

namespace
{
constexpr int readSize = 64 * 1024;
} // namespace

UpdateFileDownload::UpdateFileDownload (juce::URL sourceUrl, juce::File targetFile, Limits downloadLimits)
    : source (std::move (sourceUrl)), target (std::move (targetFile)), limits (downloadLimits)
{}

UpdateFileDownload::~UpdateFileDownload() = default;

void UpdateFileDownload::exitSignalSent()
{
    // Called on the thread that asks the worker to stop: breaks off a wait for the server.
    const juce::ScopedLock locked (streamLock);
    if (stream != nullptr)
        stream->cancel();
}

bool UpdateFileDownload::run (juce::Thread& worker, const std::function<void (double)>& reportProgress)
{
    status = 0;
    cancelled = false;
    worker.addListener (this);
    {
        const juce::ScopedLock locked (streamLock);
        stream = std::make_unique<juce::WebInputStream> (source, false);
        stream->withConnectionTimeout (limits.silenceTimeoutMs);
    }
    int outcome = 0;
    if (! worker.threadShouldExit())
        outcome = transfer (worker, *stream, reportProgress);
    {
        const juce::ScopedLock locked (streamLock);
        stream.reset();
    }
    worker.removeListener (this);

    if (worker.threadShouldExit() && outcome != 200 && outcome != statusTooLarge)
    {
        cancelled = true;
        return false;
    }
    if (outcome == statusTooLarge || outcome == statusTimedOut)
        target.deleteFile();
    status = outcome;
    return true;
}

int UpdateFileDownload::transfer (juce::Thread& worker, juce::WebInputStream& web,
                                  const std::function<void (double)>& reportProgress)
{
    const auto started = juce::Time::getMillisecondCounter();
    if (! web.connect (nullptr))
        return statusNoAnswer;
    // No HTTP answer at all (refused, reset, silent) counts as a download that could not be started.
    const int code = web.getStatusCode();
    if (code <= 0)
        return statusNoAnswer;
    const auto total = web.getTotalLength();
    if (total > limits.maximumBytes)
        return statusTooLarge;

    target.deleteFile();
    juce::FileOutputStream out (target);
    if (! out.openedOk())
        return statusNoAnswer;

    juce::HeapBlock<char> buffer (readSize);
    juce::int64 received = 0;
    while (! web.isExhausted())
    {
        if (worker.threadShouldExit())
            return 0;
        if (limits.totalTimeoutMs > 0
            && juce::Time::getMillisecondCounter() - started > (juce::uint32) limits.totalTimeoutMs)
            return statusTimedOut;
        const int n = web.read (buffer.get(), readSize);
        if (n <= 0)
            break;
        received += n;
        // A body longer than its own length or the file's limit is refused, not cut to size.
        if (received > limits.maximumBytes || (total >= 0 && received > total))
            return statusTooLarge;
        if (! out.write (buffer.get(), (size_t) n))
            return statusNoAnswer;
        if (reportProgress)
            reportProgress (total > 0 ? (double) received / (double) total : -1.0);
    }
    if (worker.threadShouldExit())
        return 0;
    out.flush();
    if (reportProgress && total > 0)
        reportProgress (1.0);
    return code;
}
