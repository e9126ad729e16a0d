#pragma once

#include <TUsbDevice.h>

class DiceInterface;

// The opened device; its notification bits go to the device interface.
class PelkoDevice : public kelva::dice::TUsbDevice
{
public:
    PelkoDevice (kelva::dice::TUsbBus& bus, uint32_t index, DiceInterface& owner);
    ~PelkoDevice() override;

    void onNotification (uint32_t bits) override;

private:
    DiceInterface& owner;
};
