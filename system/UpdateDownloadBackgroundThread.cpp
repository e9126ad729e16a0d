/*
 * Fetches the manifest and then, if a signature source was given and the manifest came with status
 * 200, the signature, one after the other on the same worker thread. Listeners get one action
 * message at the end, carrying the manifest's status.
 */
#include "UpdateDownloadBackgroundThread.h"

#include "core/TranslationManager.h"

UpdaterComponent::UpdateDownloadBackgroundThread::UpdateDownloadBackgroundThread (juce::URL source, juce::File target,
                                                                                  UpdateFileDownload::Limits limits)
    : UpdateWorkerWindow ({ translateText ("Checking For Updates"), false, {}, 10000 }),
      download (std::move (source), std::move (target), limits)
{}

UpdaterComponent::UpdateDownloadBackgroundThread::UpdateDownloadBackgroundThread (juce::URL source, juce::File target,
                                                                                  juce::URL signatureSource,
                                                                                  juce::File signatureTarget,
                                                                                  UpdateFileDownload::Limits limits)
    : UpdateDownloadBackgroundThread (std::move (source), std::move (target), limits)
{
    // The parameter is a copy, so the manifest's own limit stays. Only the size changes; the
    // time-outs apply to the signature anew.
    limits.maximumBytes = UpdateFileDownload::signatureLimit;
    signature = std::make_unique<UpdateFileDownload> (std::move (signatureSource), std::move (signatureTarget), limits);
}

UpdaterComponent::UpdateDownloadBackgroundThread::~UpdateDownloadBackgroundThread()
{
    // The worker uses both downloads, which are destroyed before the base class destructor could
    // stop it.
    stopThread (10000);
}

void UpdaterComponent::UpdateDownloadBackgroundThread::run()
{
    // A run is false only when cancelled, so a signature ending in 404 still reports
    // "UpdateInfo:200".
    const bool finished = download.run (*this, {})
                          && (download.getStatus() != 200 || signature == nullptr || signature->run (*this, {}));
    sendActionMessage (finished ? "UpdateInfo:" + juce::String (download.getStatus())
                                : juce::String ("UpdateInfo:Cancelled"));
}
