#pragma once

#include "device/control/DiceInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The modal window that shows a firmware upload: its status text above a progress bar, no
// buttons. It opens when the upload starts, follows its progress and closes when it ends.
class FirmwareProgressWindow
{
public:
    // A progress handler for the device interface, with a window of its own.
    static DiceInterface::ProgressHandler makeProgressHandler();

    void show (const DiceInterface::UploadProgress& progress);

    // The open window, or null between uploads.
    juce::AlertWindow* getWindow() const noexcept { return window.get(); }

private:
    std::unique_ptr<juce::AlertWindow> window;
    // The progress bar reads this value.
    double shownProgress = 0.0;
    juce::String shownStatus;
};
