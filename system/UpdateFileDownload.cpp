#include "UpdateFileDownload.h"

UpdateFileDownload::UpdateFileDownload (juce::URL sourceUrl, juce::File targetFile)
    : source (std::move (sourceUrl)), target (std::move (targetFile))
{}

bool UpdateFileDownload::run (juce::Thread& worker, const std::function<void (double)>& reportProgress)
{
    task = source.downloadToFile (target, juce::URL::DownloadTaskOptions());
    if (task == nullptr)
    {
        status = 404;
        return true;
    }

    const auto total = task->getTotalLength();
    while (! task->isFinished())
    {
        if (worker.threadShouldExit())
        {
            cancelled = true;
            return false;
        }
        if (reportProgress)
            reportProgress (total > 0 ? (double) task->getLengthDownloaded() / (double) total : -1.0);
        juce::Thread::sleep (50);
    }
    if (reportProgress && total > 0)
        reportProgress (1.0);
    // No HTTP answer at all (refused, reset) counts as a download that could not be started.
    const auto code = task->statusCode();
    status = code > 0 ? code : 404;
    return true;
}
