#pragma once

#include "device/transport/TUsbDevice.h"

#include <atomic>

class DiceInterface;
class DiceNVMBackgroundThread;

// The opened device; its notification bits go to the device interface, and the progress of
// its non-volatile-memory operations to the firmware thread's window while one runs.
class PelkoDevice : public kelva::dice::TUsbDevice
{
public:
    PelkoDevice (kelva::dice::TUsbBus& bus, uint32_t index, DiceInterface& owner);
    ~PelkoDevice() override;

    void onNotification (uint32_t bits) override;
    // Between the frames of an NVM operation: moves the bar, and ends the operation when the
    // device interface asked the upload to stop (the device is being let go).
    void onProgress (int32_t percent, int32_t kind) override;

    void setFirmwareThread (DiceNVMBackgroundThread* thread) noexcept { firmwareThread = thread; }

private:
    DiceInterface& owner;
    std::atomic<DiceNVMBackgroundThread*> firmwareThread { nullptr };
};
