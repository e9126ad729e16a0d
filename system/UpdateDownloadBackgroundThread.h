#pragma once

#include "UpdateFileDownload.h"
#include "UpdateWorkerWindow.h"
#include "UpdaterComponent.h"

// Fetches the update manifest behind a plain "checking" window and tells its listeners how it
// went: "UpdateInfo:<status>" or "UpdateInfo:Cancelled". A manifest that arrived (200) is followed
// by its signature file, whose own outcome the signature check finds out. The window has no
// cancel button, so the whole check has a time limit of its own.
class UpdaterComponent::UpdateDownloadBackgroundThread : public UpdateWorkerWindow,
                                                         public juce::ActionBroadcaster
{
public:
    static constexpr int checkTimeoutMs = 30000;

    UpdateDownloadBackgroundThread (juce::URL source, juce::File target,
                                    UpdateFileDownload::Limits limits = manifestLimits());
    UpdateDownloadBackgroundThread (juce::URL source, juce::File target, juce::URL signatureSource,
                                    juce::File signatureTarget, UpdateFileDownload::Limits limits = manifestLimits());
    ~UpdateDownloadBackgroundThread() override;

    void run() override;

    int getStatus() const noexcept { return download.getStatus(); }
    bool wasDownloadCancelled() const noexcept { return download.wasCancelled(); }

    static UpdateFileDownload::Limits manifestLimits()
    {
        auto limits = UpdateFileDownload::limitedTo (UpdateFileDownload::manifestLimit);
        limits.totalTimeoutMs = checkTimeoutMs;
        return limits;
    }

private:
    UpdateFileDownload download;
    std::unique_ptr<UpdateFileDownload> signature;
};
