#pragma once

#include "device/transport/TUsbBus.h"

class DiceInterface;

// The driver's bus, reporting arrivals and removals to the device interface.
class PelkoBus : public kelva::dice::TUsbBus
{
public:
    PelkoBus (const kelva::dice::BusConfig& config, DiceInterface& owner);
    ~PelkoBus() override;

    void onBusEvent (int32_t kind) override;

private:
    DiceInterface& owner;
};
