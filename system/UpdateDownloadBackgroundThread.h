#pragma once

#include "UpdateFileDownload.h"
#include "UpdateWorkerWindow.h"
#include "UpdaterComponent.h"

// Fetches the update manifest behind a plain "checking" window and tells its listeners how it
// went: "UpdateInfo:<status>" or "UpdateInfo:Cancelled". A manifest that arrived (200) is followed
// by its signature file, whose own outcome the signature check finds out.
class UpdaterComponent::UpdateDownloadBackgroundThread : public UpdateWorkerWindow,
                                                         public juce::ActionBroadcaster
{
public:
    UpdateDownloadBackgroundThread (juce::URL source, juce::File target);
    UpdateDownloadBackgroundThread (juce::URL source, juce::File target, juce::URL signatureSource,
                                    juce::File signatureTarget);
    ~UpdateDownloadBackgroundThread() override;

    void run() override;

    int getStatus() const noexcept { return download.getStatus(); }
    bool wasDownloadCancelled() const noexcept { return download.wasCancelled(); }

private:
    UpdateFileDownload download;
    std::unique_ptr<UpdateFileDownload> signature;
};
