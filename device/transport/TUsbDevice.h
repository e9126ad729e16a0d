#pragma once

#include "Device.h"
#include "TUsbAudioApi.h"
#include "device/transport/win32/Event.h"
#include "device/transport/win32/NamedMutex.h"
#include "device/transport/win32/NativeThread.h"

#include <memory>

namespace kelva::dice
{

class TUsbBus;

/** One opened device of the driver. Opening takes the device's system-wide named mutex,
    checks its DCP global data, starts the notification thread, flushes the DCP channel and
    reads the device's information; an object that exists is open. */
class TUsbDevice : public BaseUsbDevice
{
public:
    /** Opens device `index` of the bus's latest enumeration; throws an Error and leaves
        nothing open when that fails. The bus must outlive the device. */
    TUsbDevice (TUsbBus& bus, uint32_t index);
    ~TUsbDevice() override;

    /** Stops notifications and the notification thread, releases the device and its mutex.
        A derived device calls it first in its own destructor, so that no hook runs into a
        half-destroyed object. */
    void close();

    uint32_t maxPayload() override;
    uint32_t protocolVersion() override;
    void waitResponse() override;
    void resetResponseEvent() override;
    uint32_t transferOut (uint8_t request, uint32_t length, uint8_t* data) override;
    uint32_t transferIn (uint8_t request, uint32_t length, uint8_t* buffer) override;

    /** "Global\KELVA.Dice.Mutex." and the instance id, with \, / and & after "Global\" made ".". */
    static std::u16string mutexName (const std::u16string& instanceId);

private:
    void open (uint32_t index);
    uint32_t transfer (bool out, uint8_t request, uint32_t length, uint8_t* data);
    static uint32_t notificationThreadMain (void* device);
    void runNotificationThread();
    void handleNotification();

    TUsbBus* bus;
    TUsbDeviceHandle deviceHandle = nullptr;
    win32::NativeThread notificationThread;
    std::unique_ptr<win32::Event> responseEvent, stopEvent, notificationEvent;
    win32::NamedMutex deviceMutex;
    uint32_t audioControlInterface = kTUsbUnknownInterface;
    bool notificationsRegistered = false;
};

} // namespace kelva::dice
