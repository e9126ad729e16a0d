#include "FirmwareProgressWindow.h"

#include "core/TranslationManager.h"
#include "device/control/DiceNVMBackgroundThread.h"

namespace
{
// Without a cancel button the window never asks the thread to stop; the framework's time
// allowed for a stop stays that of the upload.
constexpr int stopTimeoutMs = 10000;
constexpr int passOnIntervalMs = 50;
} // namespace

FirmwareProgressWindow::FirmwareProgressWindow (DiceNVMBackgroundThread& firmwareThread)
    : juce::ThreadWithProgressWindow (translateText ("Firmware progress..."), true, false, stopTimeoutMs, {}, nullptr),
      firmware (firmwareThread)
{
    passOnProgress();
}

DiceInterface::UploadRunner FirmwareProgressWindow::makeUploadRunner()
{
    return [] (DiceNVMBackgroundThread& firmwareThread) {
        FirmwareProgressWindow window (firmwareThread);
        window.runThread();
        // The window ends with its own thread, which waits for the firmware thread.
        firmwareThread.waitForThreadToExit (-1);
    };
}

void FirmwareProgressWindow::run()
{
    firmware.startThread (juce::Thread::Priority::normal);
    do
        passOnProgress();
    while (! firmware.waitForThreadToExit (passOnIntervalMs));
    passOnProgress();
}

void FirmwareProgressWindow::passOnProgress()
{
    setProgress (firmware.getProgress());
    setStatusMessage (firmware.getStatusMessage());
}
