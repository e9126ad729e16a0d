#pragma once

#include "UpdateFileDownload.h"
#include "UpdateWorkerWindow.h"

// Downloads one update file with a progress bar and CANCEL. Run it modally: false when the
// user cancelled; otherwise getStatus() tells how it went (200 is success).
class UpdateDownloadTask : public UpdateWorkerWindow,
                           public juce::ActionBroadcaster
{
public:
    UpdateDownloadTask (juce::URL source, juce::File target, UpdateFileDownload::Limits limits);
    ~UpdateDownloadTask() override;

    void run() override;

    int getStatus() const noexcept { return download.getStatus(); }
    bool wasDownloadCancelled() const noexcept { return download.wasCancelled(); }

private:
    UpdateFileDownload download;
};
