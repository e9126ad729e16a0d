#pragma once

#include "UpdateFileDownload.h"
#include "UpdateWorkerWindow.h"
#include "UpdaterComponent.h"

// Fetches the update manifest behind a plain "checking" window and tells its listeners how it
// went: "UpdateInfo:<status>" or "UpdateInfo:Cancelled".
class UpdaterComponent::UpdateDownloadBackgroundThread : public UpdateWorkerWindow,
                                                         public juce::ActionBroadcaster
{
public:
    UpdateDownloadBackgroundThread (juce::URL source, juce::File target);
    ~UpdateDownloadBackgroundThread() override;

    void run() override;

    int getStatus() const noexcept { return download.getStatus(); }
    bool wasDownloadCancelled() const noexcept { return download.wasCancelled(); }

private:
    UpdateFileDownload download;
};
