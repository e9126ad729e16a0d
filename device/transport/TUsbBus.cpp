/*
 * Lists the audio devices a USB driver knows and turns the driver's arrival and removal signals
 * into onBusEvent calls. The constructor loads the driver, registers two events with it and then
 * starts a thread that waits on them; releaseAll takes all of this down again, after a failed step
 * as well as at destruction. enumerate runs on the caller's thread and refills the device list,
 * from which the entry getters answer. A hook call says only that something came or went, so a
 * caller has to enumerate again to see what is there now.
 */
#include "TUsbBus.h"

#include "DcpTypes.h"
#include "Error.h"
#include "TextConversion.h"
#include "device/transport/win32/SystemText.h"

namespace kelva::dice
{

namespace
{
constexpr size_t kBusThreadStack = 0x10000;
constexpr uint32_t kInstanceIdChars = 512;

// Reads up to textChars little-endian 16-bit units and stops at the first zero, so a field filled
// to its end needs no terminator.
std::u16string propertiesText (const uint8_t* record, uint32_t offset)
{
    std::u16string text;
    for (uint32_t i = 0; i < TUsbProperties::textChars; ++i)
    {
        const auto c = static_cast<char16_t> (readLE16 (record + offset + 2 * i));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}
} // namespace

TUsbBus::TUsbBus (const BusConfig& config) : BaseUsbBus (config)
{
    stopEvent = std::make_unique<win32::Event> (false);
    arrivalEvent = std::make_unique<win32::Event> (false);
    removalEvent = std::make_unique<win32::Event> (false);

    const uint32_t loadStatus = driver.loadByClassId (widenAscii (driverClassId));
    if (loadStatus != 0)
    {
        // The message is taken from the driver object before releaseAll unloads it. No destructor
        // runs for a constructor that throws, so each failing step here calls releaseAll itself.
        const std::string text = driver.driverStatusText ("loading driver", loadStatus)
                                 + driver.loadFailureText (loadStatus);
        releaseAll();
        throw DriverError (text);
    }

    const TUsbStatus registerStatus = driver.registerPnpNotification (arrivalEvent->handle(), removalEvent->handle());
    if (registerStatus != kTUsbOk)
    {
        const std::string text = driver.driverStatusText ("registering for attachment/removal notifications",
                                                          registerStatus);
        releaseAll();
        throw DriverError (text);
    }
    // Set only after success, so that releaseAll never unregisters what was not registered.
    pnpRegistered = true;

    if (const uint32_t error = busThread.start (&TUsbBus::busThreadMain, this, kBusThreadStack); error != 0)
    {
        releaseAll();
        throw WindowsError ("bus cannot create notification thread", error);
    }
}

TUsbBus::~TUsbBus()
{
    releaseAll();
}

// The order matters: unregister first so that the driver stops signalling the events, then end the
// thread that waits on them through raw pointers, and only then destroy them. The driver is
// unloaded last because unregistering goes through it.
void TUsbBus::releaseAll()
{
    if (pnpRegistered)
        driver.unregisterPnpNotification();
    pnpRegistered = false;
    stopBusThread();
    devices.clear();
    removalEvent.reset();
    arrivalEvent.reset();
    stopEvent.reset();
    driver.unload();
}

void TUsbBus::stopBusThread()
{
    // Also reached when the constructor fails before the thread starts, and a second time when a
    // derived destructor has already stopped the thread.
    if (! busThread.isRunning())
        return;
    stopEvent->set();
    busThread.join();
}

uint32_t TUsbBus::busThreadMain (void* bus)
{
    static_cast<TUsbBus*> (bus)->runBusThread();
    return 0;
}

void TUsbBus::runBusThread()
{
    // The position in this array is the index tested below: 0 ends the thread, 1 is an arrival and
    // 2 a removal. The hook receives 0 for an arrival and 1 for a removal.
    win32::Event* const events[] = { stopEvent.get(), arrivalEvent.get(), removalEvent.get() };
    for (;;)
    {
        const auto result = win32::waitForAny (events, 3, win32::kWaitForever);
        if (result.kind == win32::WaitResult::signalled)
        {
            if (result.index == 0)
                return;
            try
            {
                onBusEvent (result.index == 1 ? 0 : 1);
            }
            catch (const std::exception& e)
            {
                // Nothing above this thread could take it; the next event is still served.
                win32::debugOutput (std::string (e.what()) + "\n");
            }
            continue;
        }
        if (result.kind != win32::WaitResult::timedOut)
            win32::debugOutput (windowsErrorText (win32::lastError()) + "\n");
        // Reached only when no event was signalled; the pause keeps a wait that fails at once from
        // spinning.
        win32::sleepMs (100);
    }
}

// An error before the list is cleared leaves the previous entries in place, while one at device i
// leaves the new entries 0 to i - 1. On success the returned count equals the size of the list.
uint32_t TUsbBus::enumerate()
{
    const TUsbStatus enumerateStatus = driver.enumerateDevices();
    if (enumerateStatus != kTUsbOk)
        throw BusError (driver.driverStatusText ("cannot enumerate", enumerateStatus));

    const uint32_t count = driver.getDeviceCount();
    if (count != 0)
    {
        const TUsbStatus infoStatus = driver.getDriverInfo (driverInfo);
        if (infoStatus != kTUsbOk)
            throw DriverError (driver.driverStatusText ("cannot get driver info", infoStatus));
    }

    devices.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        TUsbDeviceHandle handle = nullptr;
        if (driver.openDeviceByIndex (i, handle) != kTUsbOk)
            throw BusError ("opening device");
        try
        {
            char16_t id[kInstanceIdChars] = {};
            if (driver.getDeviceInstanceIdString (handle, id, kInstanceIdChars) != kTUsbOk)
                throw BusError ("getting device id string");
            // The assignment to instanceId below reads up to a zero, so the last unit is forced to
            // zero in case the text fills the whole buffer.
            id[kInstanceIdChars - 1] = 0;

            uint8_t record[kTUsbPropertiesBufferSize] = {};
            if (driver.getDeviceProperties (handle, record) != kTUsbOk)
                throw BusError ("getting device properties");

            BusDeviceEntry entry;
            entry.instanceId = id;
            entry.vendorId = readLE16 (record + TUsbProperties::vendorId);
            entry.productId = readLE16 (record + TUsbProperties::productId);
            entry.revision = readLE16 (record + TUsbProperties::revision);
            entry.text1 = propertiesText (record, TUsbProperties::text1);
            entry.text2 = propertiesText (record, TUsbProperties::text2);
            entry.text3 = propertiesText (record, TUsbProperties::text3);
            entry.value = readLE32 (record + TUsbProperties::value);
            entry.audioControlInterface = readLE32 (record + TUsbProperties::audioControlInterface);
            devices.push_back (entry);
        }
        catch (const Error&)
        {
            // A handle stays open only while its entry is read, so it is closed on the error path
            // before the exception travels on.
            driver.closeDevice (handle);
            throw;
        }
        driver.closeDevice (handle);
    }
    return count;
}

// Asks the driver and not the list, whose size is what limits the index in getDeviceEntry.
uint32_t TUsbBus::getDeviceCount()
{
    return driver.getDeviceCount();
}

// The reference points into the list and dies with the next enumerate, which clears it;
// getDeviceInfo hands out a copy instead.
const BusDeviceEntry& TUsbBus::getDeviceEntry (uint32_t index) const
{
    if (index >= devices.size())
        throw RuntimeError ("no bus device at that index");
    return devices[index];
}

BusDeviceEntry TUsbBus::getDeviceInfo (uint32_t index)
{
    return getDeviceEntry (index);
}

const uint16_t* TUsbBus::getDeviceIds (uint32_t index)
{
    return &getDeviceEntry (index).vendorId;
}

} // namespace kelva::dice
