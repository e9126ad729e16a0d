/*
 * Passes bus events to the device interface, and stops the bus thread on destruction.
 */
#include "PelkoBus.h"

#include "DiceInterface.h"

PelkoBus::PelkoBus (const kelva::dice::BusConfig& config, DiceInterface& interface)
    : kelva::dice::TUsbBus (config), owner (interface)
{}

PelkoBus::~PelkoBus()
{
    stopBusThread();
}

void PelkoBus::onBusEvent (int32_t kind)
{
    owner.handleBusEvent (kind);
}
