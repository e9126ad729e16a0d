#include "UpdateDownloadTask.h"

#include "core/TranslationManager.h"

UpdateDownloadTask::UpdateDownloadTask (juce::URL source, juce::File target, UpdateFileDownload::Limits limits)
    : UpdateWorkerWindow ({ translateText ("Downloading Update") + "\n\n", true, translateText ("CANCEL") }),
      download (std::move (source), std::move (target), limits)
{}

UpdateDownloadTask::~UpdateDownloadTask()
{
    // The worker uses the download, which goes before the base class would stop it.
    stopThread (10000);
}

void UpdateDownloadTask::run()
{
    download.run (*this, [this] (double fraction) { setProgress (fraction); });
}
