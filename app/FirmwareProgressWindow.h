#pragma once

#include "device/control/DiceInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DiceNVMBackgroundThread;

// The framework's progress window over a firmware upload: the status text above a progress
// bar, no buttons. The firmware thread belongs to the headless device floor, so this window's
// own thread starts it and passes its progress and status text on until it has ended; the
// window's modal loop keeps the message loop turning meanwhile.
class FirmwareProgressWindow : public juce::ThreadWithProgressWindow
{
public:
    explicit FirmwareProgressWindow (DiceNVMBackgroundThread& firmwareThread);

    // The device interface's upload runner: each upload runs in a window of its own.
    static DiceInterface::UploadRunner makeUploadRunner();

    void run() override;

private:
    void passOnProgress();

    DiceNVMBackgroundThread& firmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareProgressWindow)
};
