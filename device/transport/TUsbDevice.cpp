/*
 * Opens one enumerated device and carries DCP traffic to and from it as class/vendor requests on
 * its audio control interface. Requests run on the caller's thread, while a second thread reads
 * the driver's notifications: a response-ready bit sets responseEvent, which wakes waitResponse,
 * and event bits go to onNotification. A named mutex keeps a second opener out, in this process or
 * another. open acquires everything in a fixed order, and close releases whatever part of it was
 * reached. Entries and the driver interface come from the bus, so the index is only meaningful for
 * its latest enumeration.
 */
#include "TUsbDevice.h"

#include "Error.h"
#include "TUsbBus.h"
#include "device/transport/win32/SystemText.h"

#include <algorithm>

namespace kelva::dice
{

namespace
{
const std::u16string kMutexPrefix = u"Global\\KELVA.Dice.Mutex.";
constexpr uint32_t kMutexNameChars = 261;
constexpr size_t kGlobalPrefixLength = 7; // "Global\"
const std::string kOpenError = "cannot open physdev";
} // namespace

TUsbDevice::TUsbDevice (TUsbBus& owner, uint32_t index) : bus (&owner)
{
    responseEvent = std::make_unique<win32::Event> (true);
    stopEvent = std::make_unique<win32::Event> (false);
    notificationEvent = std::make_unique<win32::Event> (false);

    try
    {
        open (index);
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws, so whatever open had acquired by then
        // is released here.
        close();
        throw;
    }
}

TUsbDevice::~TUsbDevice()
{
    close();
}

// A backslash in the name of a Windows kernel object is only allowed after the namespace prefix,
// so the scan starts behind it. For example, "USB\VID_3A7D&PID_0010\7&1b/2" becomes
// "Global\KELVA.Dice.Mutex.USB.VID_3A7D.PID_0010.7.1b.2".
std::u16string TUsbDevice::mutexName (const std::u16string& instanceId)
{
    std::u16string name = kMutexPrefix + instanceId;
    for (size_t i = kGlobalPrefixLength; i < name.size(); ++i)
        if (name[i] == u'\\' || name[i] == u'/' || name[i] == u'&')
            name[i] = u'.';
    return name;
}

void TUsbDevice::open (uint32_t index)
{
    const TUsbAudioApiDll& api = bus->api();

    // Checked before anything is opened, because transfer addresses each request to this
    // interface.
    audioControlInterface = bus->getDeviceEntry (index).audioControlInterface;
    if (audioControlInterface == kTUsbUnknownInterface)
        throw DeviceAccessError ("can't determine device audio control interface");

    if (const TUsbStatus status = api.openDeviceByIndex (index, deviceHandle); status != kTUsbOk)
    {
        deviceHandle = nullptr;
        throw BusError (api.driverStatusText (kOpenError, status));
    }

    // The thread only waits on its two events for now; no notification is signalled until the
    // registration further down.
    if (const uint32_t error = notificationThread.start (&TUsbDevice::notificationThreadMain, this, 0); error != 0)
        throw WindowsError (kOpenError + ": cannot create thread", error);

    char16_t id[kMutexNameChars] = {};
    // The prefix has 24 characters, which leaves 261 - 24 = 237 for the id with its terminator.
    // The longest name is then 24 + 236 = 260 characters.
    const auto idChars = static_cast<uint32_t> (kMutexNameChars - kMutexPrefix.size());
    if (const TUsbStatus status = api.getDeviceInstanceIdString (deviceHandle, id, idChars); status != kTUsbOk)
        throw BusError (api.driverStatusText (kOpenError + ": can't get device id string", status));
    id[idChars - 1] = 0;

    if (const uint32_t error = deviceMutex.create (mutexName (id)); error != 0)
    {
        // An existing mutex means that somebody else holds the device, which is reported apart
        // from a real failure to create one.
        if (error == win32::kErrorAlreadyExists)
            throw Error (kOpenError + ": device mutex already held");
        throw WindowsError (kOpenError + ": can't create mutex", error);
    }

    read_dcp_global_data();

    // Has to come before the transactions below: waitResponse wakes only when the notification
    // thread sets responseEvent, and that thread learns of a response through this registration.
    if (const TUsbStatus status = api.registerDeviceNotification (deviceHandle, 0xFFFFFFFFu,
                                                                  notificationEvent->handle());
        status != kTUsbOk)
        throw BusError (api.driverStatusText (kOpenError + ": failed to register for events", status));
    notificationsRegistered = true;

    // Category 0 with opcode 0 is the flush. It goes out with sequence 0, so that the system
    // information request that dcp_init sends next carries sequence 1.
    dcp_transaction (0, 0, nullptr, 0, nullptr, nullptr);
    dcp_init();
}

// Copes with a device that is only partly open, and with the second call from the destructor after
// a derived class has closed it: the cleared flag and the nulled handle keep that call away from
// the driver. It joins the notification thread, so it must not be called from onNotification.
void TUsbDevice::close()
{
    const TUsbAudioApiDll& api = bus->api();
    if (deviceHandle != nullptr && notificationsRegistered)
        api.registerDeviceNotification (deviceHandle, 0, nullptr);
    notificationsRegistered = false;

    // The thread reads notifications through the handle: it ends before the handle goes.
    if (notificationThread.isRunning())
    {
        stopEvent->set();
        notificationThread.join();
    }
    if (deviceHandle != nullptr)
        api.closeDevice (deviceHandle);
    deviceHandle = nullptr;
    deviceMutex.close();
}

uint32_t TUsbDevice::maxPayload()
{
    return globalData.maxPayload;
}

uint32_t TUsbDevice::protocolVersion()
{
    return globalData.protocolVersion;
}

// Returns only when the response was signalled; otherwise it throws. Abandonment is tested before
// each slice, so a command started after abandonCommands fails without waiting at all.
void TUsbDevice::waitResponse()
{
    // In slices, so that a bus that abandons its commands is seen while a slow device answers.
    constexpr uint32_t sliceMs = 20;
    uint32_t waitedMs = 0;
    win32::WaitResult result {};
    for (;;)
    {
        if (bus->areCommandsAbandoned())
            throw BusError ("dcp: the command was abandoned");
        // A responseTimeout of 0 waits without limit. A timeout of 50 gives slices of 20, 20 and
        // 10 ms; the loop leaves once waitedMs reaches the timeout, so the subtraction cannot go
        // below zero.
        const uint32_t slice = responseTimeout == 0 ? sliceMs : std::min (sliceMs, responseTimeout - waitedMs);
        result = win32::waitFor (*responseEvent, slice);
        if (result.kind != win32::WaitResult::timedOut)
            break;
        waitedMs += slice;
        if (responseTimeout != 0 && waitedMs >= responseTimeout)
            break;
    }
    switch (result.kind)
    {
        case win32::WaitResult::signalled:
            return;
        case win32::WaitResult::timedOut:
            throw DCPError (2);
        case win32::WaitResult::failed:
            throw WindowsError ("wait failed", win32::lastError());
        case win32::WaitResult::other:
            break;
    }
    throw InternalError ("unexpected result of WaitForSingleObject");
}

void TUsbDevice::resetResponseEvent()
{
    responseEvent->reset();
}

uint32_t TUsbDevice::transferOut (uint8_t request, uint32_t length, uint8_t* data)
{
    return transfer (true, request, length, data);
}

uint32_t TUsbDevice::transferIn (uint8_t request, uint32_t length, uint8_t* buffer)
{
    return transfer (false, request, length, buffer);
}

// Shared by both directions, which differ only in the driver call and the error text. A failed
// request is written to the debug output before it is thrown, so it leaves a trace even where the
// caller swallows the exception.
uint32_t TUsbDevice::transfer (bool out, uint8_t request, uint32_t length, uint8_t* data)
{
    uint32_t transferred = 0;
    const TUsbAudioApiDll& api = bus->api();
    const auto interfaceNumber = static_cast<uint16_t> (audioControlInterface);
    const TUsbStatus status = out ? api.classVendorRequestOut (deviceHandle, request, interfaceNumber, length, data,
                                                               transferred, transferTimeout)
                                  : api.classVendorRequestIn (deviceHandle, request, interfaceNumber, length, data,
                                                              transferred, transferTimeout);
    if (status != kTUsbOk)
    {
        const std::string text = api.driverStatusText (out ? "dcp transfer OUT" : "dcp transfer IN", status);
        win32::debugOutput (text + "\n");
        throw BusError (text);
    }
    // A driver never reports more than it was given room for; do not trust one that does.
    return transferred <= length ? transferred : length;
}

uint32_t TUsbDevice::notificationThreadMain (void* device)
{
    static_cast<TUsbDevice*> (device)->runNotificationThread();
    return 0;
}

void TUsbDevice::runNotificationThread()
{
    // Index 0 ends the thread and index 1 means that a notification is waiting to be read.
    win32::Event* const events[] = { stopEvent.get(), notificationEvent.get() };
    for (;;)
    {
        const auto result = win32::waitForAny (events, 2, win32::kWaitForever);
        if (result.kind == win32::WaitResult::signalled)
        {
            if (result.index == 0)
                return;
            handleNotification();
            continue;
        }
        if (result.kind != win32::WaitResult::timedOut)
            win32::debugOutput (windowsErrorText (win32::lastError()) + "\n");
        win32::sleepMs (100);
    }
}

// Runs on the notification thread, and so does onNotification. A hook must not send a command and
// wait for its response: only this thread can set responseEvent, and it would be busy in the hook.
void TUsbDevice::handleNotification()
{
    uint8_t record[kTUsbNotificationBufferSize] = {};
    uint32_t type = 0, length = 0;
    const TUsbStatus status = bus->api().readDeviceNotification (deviceHandle, type, record, sizeof (record), length);
    // A failed read, or a record whose type, length or source byte is not that of DCP, is dropped
    // without a report, since the bits below would have no meaning in it.
    if (status != kTUsbOk || type != kTUsbNotificationTypeDcp || length != kTUsbNotificationLength
        || record[0] != kTUsbNotificationSourceDcp)
        return;

    // The notification bits are a little-endian 32-bit value that starts at byte 2 of the record.
    const uint32_t bits = readLE32 (record + 2);
    if ((bits & kNotifyResponseReady) != 0)
        responseEvent->set();
    else if ((bits & kNotifyEventMask) != 0)
        onNotification (bits);
}

} // namespace kelva::dice
