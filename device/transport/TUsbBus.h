#pragma once

#include "Bus.h"
#include "TUsbAudioApiDll.h"
#include "device/transport/win32/Event.h"
#include "device/transport/win32/NativeThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelva::dice
{

/** The driver's devices: loads the driver interface, watches arrivals and removals on a bus
    thread of its own (reported through onBusEvent) and lists the devices it enumerates. */
class TUsbBus : public BaseUsbBus
{
public:
    /** Throws DriverError or WindowsError; leaves nothing loaded, registered or running then. */
    explicit TUsbBus (const BusConfig& config);
    /** Must not run on the bus thread. */
    ~TUsbBus() override;

    uint32_t enumerate() override;
    uint32_t getDeviceCount() override;
    BusDeviceEntry getDeviceInfo (uint32_t index) override;

    /** Vendor id, product id and revision of one entry, three consecutive 16-bit values. */
    virtual const uint16_t* getDeviceIds (uint32_t index);

    const BusDeviceEntry& getDeviceEntry (uint32_t index) const;
    const TUsbAudioApiDll& api() const noexcept { return driver; }

    /** From now on every device of this bus gives up the response it waits for within a few
        tens of milliseconds, and the next ones at once (BusError): at a quit nothing waits out
        a slow device's answer. Any thread. */
    void abandonCommands() noexcept { commandsAbandoned = true; }
    bool areCommandsAbandoned() const noexcept { return commandsAbandoned; }

protected:
    /** Ends the bus thread: no onBusEvent follows. A derived bus calls it first in its own
        destructor, so that no hook runs into a half-destroyed object. */
    void stopBusThread();

private:
    static uint32_t busThreadMain (void* bus);
    void runBusThread();
    void releaseAll();

    TUsbAudioApiDll driver;
    uint8_t driverInfo[kTUsbDriverInfoSize] = {};
    win32::NativeThread busThread;
    std::unique_ptr<win32::Event> stopEvent, arrivalEvent, removalEvent;
    std::vector<BusDeviceEntry> devices;
    bool pnpRegistered = false;
    std::atomic<bool> commandsAbandoned { false };
};

} // namespace kelva::dice
