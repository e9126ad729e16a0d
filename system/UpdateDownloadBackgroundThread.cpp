#include "UpdateDownloadBackgroundThread.h"

#include "core/TranslationManager.h"

UpdaterComponent::UpdateDownloadBackgroundThread::UpdateDownloadBackgroundThread (juce::URL source, juce::File target)
    : UpdateWorkerWindow ({ translateText ("Checking For Updates"), false, {}, 10000 }),
      download (std::move (source), std::move (target))
{}

UpdaterComponent::UpdateDownloadBackgroundThread::~UpdateDownloadBackgroundThread()
{
    stopThread (10000);
}

void UpdaterComponent::UpdateDownloadBackgroundThread::run()
{
    if (download.run (*this, {}))
        sendActionMessage ("UpdateInfo:" + juce::String (download.getStatus()));
    else
        sendActionMessage ("UpdateInfo:Cancelled");
}
