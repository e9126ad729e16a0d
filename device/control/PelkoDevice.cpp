#include "PelkoDevice.h"

#include "DiceInterface.h"

PelkoDevice::PelkoDevice (kelva::dice::TUsbBus& owningBus, uint32_t index, DiceInterface& interface)
    : kelva::dice::TUsbDevice (owningBus, index), owner (interface)
{
}

PelkoDevice::~PelkoDevice()
{
    close();
}

void PelkoDevice::onNotification (uint32_t bits)
{
    owner.addNotificationBits (bits);
}
