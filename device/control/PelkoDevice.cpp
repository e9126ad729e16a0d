/*
 * Connects the transport's callbacks to the device interface and the firmware window, and closes
 * the device on destruction.
 */
#include "PelkoDevice.h"

#include "DiceInterface.h"
#include "DiceNVMBackgroundThread.h"

#include "device/transport/Error.h"

PelkoDevice::PelkoDevice (kelva::dice::TUsbBus& owningBus, uint32_t index, DiceInterface& interface)
    : kelva::dice::TUsbDevice (owningBus, index), owner (interface)
{}

PelkoDevice::~PelkoDevice()
{
    close();
}

void PelkoDevice::onNotification (uint32_t bits)
{
    owner.addNotificationBits (bits);
}

void PelkoDevice::onProgress (int32_t percent, int32_t)
{
    // Loaded once, so the pointer tested is the one used even if setFirmwareThread changes it
    // meanwhile.
    if (auto* thread = firmwareThread.load())
        thread->setProgress (percent / 100.0);
    if (owner.isUploadStopRequested())
        throw kelva::dice::RuntimeError ("the device was let go during the update");
}
