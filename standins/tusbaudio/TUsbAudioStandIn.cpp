/* The stand-in driver interface library: all 63 entry points of API 5.0, the 16 the
   application calls backed by SimulatedDriver, the others answering "not supported";
   and the control interface of RavixSimControl.h. */

#include "RavixSimDeviceState.h"
#include "RavixSimControl.h"
#include "SimStatus.h"
#include "SimulatedDriver.h"
#include "device/transport/TUsbAudioApi.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace ravix::sim;
using kelva::dice::TUsbStatus;

// C linkage keeps the names unmangled, so the entry points can be looked up by their plain names.
#define TUSB_EXPORT extern "C" RAVIX_SIM_API

namespace
{
// Whichever entry point comes first creates the driver through this call and plugs the startup
// devices.
SimulatedDriver& driver()
{
    return SimulatedDriver::instance();
}

using Guard = std::lock_guard<std::recursive_mutex>;

// Writes 16-bit characters, low byte first, and touches only the low bytes. The field must have
// been zeroed before: the high bytes and the terminator come from that. "RVX" sets the bytes at
// offset, offset + 2 and offset + 4. Longer text is cut at textChars - 1 characters, which leaves
// room for the terminator.
void putText (uint8_t* record, uint32_t offset, const char* text)
{
    for (uint32_t i = 0; text[i] != 0 && i < kelva::dice::TUsbProperties::textChars - 1; ++i)
        record[offset + 2 * i] = static_cast<uint8_t> (text[i]);
}

// Low byte first whatever the host's byte order, and with no need for alignment: 0x0104 becomes 04
// 01 00 00.
void put32 (uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t> (value >> (8 * i));
}

// Looks the device up by its plug id, not by a handle, so the control interface works on devices
// the host has not opened. The action runs under the driver's lock, which keeps the reference
// valid and other calls out. A device that is not plugged gives -1, the same value many actions
// use for their own failures.
template <typename Action>
int withDevice (int device, Action action)
{
    Guard guard (driver().lock);
    const auto found = driver().find (device);
    if (found == nullptr)
        return -1;
    return action (*found);
}
} // namespace

//==============================================================================
TUSB_EXPORT uint32_t TUSBAUDIO_CALL TUSBAUDIO_GetApiVersion()
{
    Guard guard (driver().lock);
    return driver().apiVersion;
}

TUSB_EXPORT int TUSBAUDIO_CALL TUSBAUDIO_CheckApiVersion (uint32_t major, uint32_t /*minor*/)
{
    Guard guard (driver().lock);
    // Both conditions must hold for 1. The minor version is ignored, and so is the version set
    // with RavixSim_setApiVersion: major 5 still passes when that is 0x00060000, as long as
    // checkPasses is set.
    return driver().checkPasses && major == 5 ? 1 : 0;
}

// Only the two events are used; the remaining arguments are ignored. A second registration
// replaces the first.
TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_RegisterPnpNotification (void* arrival, void* removal, void*, uint32_t,
                                                                         uint32_t)
{
    driver().registerPnp (arrival, removal);
    return SimStatus::ok;
}

TUSB_EXPORT void TUSBAUDIO_CALL TUSBAUDIO_UnregisterPnpNotification()
{
    driver().unregisterPnp();
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_EnumerateDevices()
{
    driver().enumerate();
    return SimStatus::ok;
}

TUSB_EXPORT uint32_t TUSBAUDIO_CALL TUSBAUDIO_GetDeviceCount()
{
    Guard guard (driver().lock);
    // Counts the snapshot, not the plugged devices, so every index below the result is one that
    // OpenDeviceByIndex can look up. A device plugged since the last enumeration is not included.
    return driver().snapshotCount();
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_OpenDeviceByIndex (uint32_t index, void** handle)
{
    return driver().open (index, handle);
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_CloseDevice (void* handle)
{
    // No Guard here, unlike in its neighbours: closing the last handle joins the worker thread,
    // which needs the driver's lock to finish.
    return driver().close (handle);
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_GetDeviceProperties (void* handle, uint8_t* record)
{
    namespace P = kelva::dice::TUsbProperties;
    Guard guard (driver().lock);
    uint32_t status = SimStatus::ok;
    const auto device = driver().deviceOf (handle, status);
    if (device == nullptr)
        return status;
    if (record == nullptr)
        return SimStatus::invalidParameter;
    // The caller's record must have at least minimumSize bytes. Clearing it comes first because
    // putText relies on zeroed fields.
    std::memset (record, 0, P::minimumSize);
    put32 (record + P::vendorId, kSimVendorId);
    put32 (record + P::productId, device->productId());
    put32 (record + P::revision, 0x0104);
    putText (record, P::text3, device->isMini() ? "Ravix Mini" : "Ravix");
    putText (record, P::text1, "Ostwerk");
    putText (record, P::text2, "RVX");
    put32 (record + P::value, 1);
    // The host has to send its vendor requests to this interface number; vendorRequest stalls
    // those that name another one.
    put32 (record + P::audioControlInterface, device->option (RavixSimOptionAudioControlInterface));
    return SimStatus::ok;
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_GetDeviceInstanceIdString (void* handle, char16_t* buffer,
                                                                           uint32_t capacity)
{
    Guard guard (driver().lock);
    uint32_t status = SimStatus::ok;
    const auto device = driver().deviceOf (handle, status);
    if (device == nullptr)
        return status;
    const std::u16string& id = device->instanceId();
    // Capacity counts characters and must include the terminator: an id of 10 characters needs 11.
    // A null buffer gets the same status as a short one.
    if (buffer == nullptr || capacity <= id.size())
        return SimStatus::bufferTooSmall;
    std::memcpy (buffer, id.c_str(), (id.size() + 1) * sizeof (char16_t));
    return SimStatus::ok;
}

// Categories and flags are ignored, so one event serves all records of the device. A null event
// ends the registration.
TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_RegisterDeviceNotification (void* handle, uint32_t /*categories*/,
                                                                            void* event, uint32_t /*flags*/)
{
    return driver().registerNotification (handle, event);
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_ReadDeviceNotification (void* handle, uint32_t* type, uint8_t* buffer,
                                                                        uint32_t size, uint32_t* length)
{
    // The arguments are checked before anything is read, because reading takes the record off the
    // device's queue and a later failure would lose it.
    if (type == nullptr || buffer == nullptr || length == nullptr)
        return SimStatus::invalidParameter;
    if (size < kelva::dice::kTUsbNotificationLength)
        return SimStatus::bufferTooSmall;
    uint32_t bits = 0;
    const uint32_t status = driver().readNotification (handle, bits);
    if (status != SimStatus::ok)
        return status;
    *type = kelva::dice::kTUsbNotificationTypeDcp;
    *length = kelva::dice::kTUsbNotificationLength;
    // The record is a source byte, a zero byte and the 32 bits from offset 2, low byte first: bits
    // 0x80000001 are stored as 01 00 00 80.
    buffer[0] = kelva::dice::kTUsbNotificationSourceDcp;
    buffer[1] = 0;
    put32 (buffer + 2, bits);
    return SimStatus::ok;
}

namespace
{
// Common path of both request directions. The lock is held for the whole request, so the device
// sees one at a time. It is not held for the answer time of a slow device, whose answer waits in
// the device until the worker thread releases it.
TUsbStatus vendorRequest (bool out, void* handle, uint32_t recipient, uint32_t requestType, uint8_t request,
                          uint16_t interfaceNumber, uint32_t length, uint8_t* data, uint32_t* transferred)
{
    Guard guard (driver().lock);
    uint32_t status = SimStatus::ok;
    // This shared pointer keeps the device alive to the end of the function, even when
    // afterRequest unplugs it.
    const auto device = driver().deviceOf (handle, status);
    if (device == nullptr)
        return status;
    // Null data is accepted only together with length 0.
    if (recipient != kelva::dice::kTUsbVendorRecipient || requestType != kelva::dice::kTUsbVendorRequestType
        || transferred == nullptr || (length > 0 && data == nullptr))
        return SimStatus::invalidParameter;
    // Sent to another interface, the request never reaches the DCP handler of the firmware.
    if (interfaceNumber != static_cast<uint16_t> (device->option (RavixSimOptionAudioControlInterface)))
        return SimStatus::requestStalled;
    // IN requests return here; only OUT requests go on to afterRequest.
    if (! out)
        return device->vendorIn (request, data, length, *transferred);
    // The status of the request is kept and returned even if afterRequest then removes the device.
    // The host learns of the removal from the removal event, or from deviceRemoved at its next
    // call with this handle.
    status = device->vendorOut (request, data, length, *transferred);
    driver().afterRequest (*device);
    return status;
}
} // namespace

// The unnamed 16-bit argument and the time-out are ignored. The call returns once the device has
// taken the request, without waiting for a delayed answer.
TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_ClassVendorRequestOut (void* handle, uint32_t recipient,
                                                                       uint32_t requestType, uint8_t request,
                                                                       uint16_t interfaceNumber, uint16_t,
                                                                       uint32_t length, uint8_t* data,
                                                                       uint32_t* transferred, uint32_t /*timeoutMs*/)
{
    return vendorRequest (true, handle, recipient, requestType, request, interfaceNumber, length, data, transferred);
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_ClassVendorRequestIn (void* handle, uint32_t recipient,
                                                                      uint32_t requestType, uint8_t request,
                                                                      uint16_t interfaceNumber, uint16_t,
                                                                      uint32_t length, uint8_t* data,
                                                                      uint32_t* transferred, uint32_t /*timeoutMs*/)
{
    return vendorRequest (false, handle, recipient, requestType, request, interfaceNumber, length, data, transferred);
}

TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_GetDriverInfo (uint8_t* info)
{
    if (info == nullptr)
        return SimStatus::invalidParameter;
    std::memset (info, 0, kelva::dice::kTUsbDriverInfoSize);
    // Goes through the entry point, so a version set with RavixSim_setApiVersion shows up here
    // too. The API version is at offset 0 and the driver version at offset 4, both low byte first.
    put32 (info, TUSBAUDIO_GetApiVersion());
    put32 (info + 4, 0x00010000); // driver version 1.0
    return SimStatus::ok;
}

// Returns string literals, which stay valid for as long as the library is loaded and must not be
// freed by the caller.
TUSB_EXPORT const char* TUSBAUDIO_CALL TUSBAUDIO_StatusCodeStringA (TUsbStatus status)
{
    switch (status)
    {
        case SimStatus::ok:
            return "success";
        case SimStatus::invalidHandle:
            return "invalid device handle";
        case SimStatus::deviceRemoved:
            return "the device has been removed";
        case SimStatus::invalidParameter:
            return "invalid parameter";
        case SimStatus::notSupported:
            return "function not supported";
        case SimStatus::requestStalled:
            return "the device stalled the request";
        case SimStatus::noMoreItems:
            return "no more items";
        case SimStatus::bufferTooSmall:
            return "buffer too small";
        case SimStatus::entryPointNotBound:
            return "entry point not bound";
        case SimStatus::versionMismatch:
            return "API version mismatch";
        default:
            return "unknown status";
    }
}

// Gives the same text for every status and refers the reader to the narrow version.
TUSB_EXPORT const char16_t* TUSBAUDIO_CALL TUSBAUDIO_StatusCodeStringW (TUsbStatus /*status*/)
{
    return u"see TUSBAUDIO_StatusCodeStringA";
}

// Entry points the application binds but never calls.
#define TUSB_UNUSED(name)                                    \
    TUSB_EXPORT TUsbStatus TUSBAUDIO_CALL TUSBAUDIO_##name() \
    {                                                        \
        return SimStatus::notSupported;                      \
    }

// Each of these lines defines one exported function, so a host that binds all entry points by name
// finds it; with a line removed, that lookup fails. Defining RAVIX_SIM_WITHOUT_DFU_STATUS leaves
// out GetDfuStatus alone, which gives a library with a single entry point absent.
TUSB_UNUSED (OpenDeviceByChannelIdString)
TUSB_UNUSED (GetDeviceContainerIdString)
TUSB_UNUSED (GetChannelIndexForChannelIdString)
TUSB_UNUSED (GetChannelIdString)
TUSB_UNUSED (GetSupportedSampleRates)
TUSB_UNUSED (GetCurrentSampleRate)
TUSB_UNUSED (SetSampleRate)
TUSB_UNUSED (GetSupportedClockSources)
TUSB_UNUSED (GetClockSourceStatus)
TUSB_UNUSED (GetCurrentClockSource)
TUSB_UNUSED (SetCurrentClockSource)
TUSB_UNUSED (GetSupportedStreamFormats)
TUSB_UNUSED (GetCurrentStreamFormat)
TUSB_UNUSED (SetCurrentStreamFormat)
TUSB_UNUSED (GetStreamFormatSelectionMode)
TUSB_UNUSED (GetChannelProperties)
TUSB_UNUSED (GetChannelInfo)
TUSB_UNUSED (GetVolumeMuteInfo)
TUSB_UNUSED (GetVolume)
TUSB_UNUSED (SetVolume)
TUSB_UNUSED (GetMute)
TUSB_UNUSED (SetMute)
TUSB_UNUSED (GetUsbConfigDescriptor)
TUSB_UNUSED (GetUsbStringDescriptorString)
TUSB_UNUSED (AudioControlRequestSet)
TUSB_UNUSED (AudioControlRequestGet)
TUSB_UNUSED (GetASIOInstanceInfo)
TUSB_UNUSED (SetASIOBufferPreferredSize)
TUSB_UNUSED (GetDeviceUsbMode)
TUSB_UNUSED (GetClientInfo)
TUSB_UNUSED (GetDeviceStreamingMode)
TUSB_UNUSED (SetDeviceStreamingMode)
TUSB_UNUSED (LoadFirmwareImageFromBuffer)
TUSB_UNUSED (LoadFirmwareImageFromFile)
TUSB_UNUSED (GetFirmwareImageSize)
TUSB_UNUSED (UnloadFirmwareImage)
TUSB_UNUSED (GetFirmwareImage)
TUSB_UNUSED (StartDfuDownload)
TUSB_UNUSED (StartDfuUpload)
TUSB_UNUSED (StartDfuRevertToFactoryImage)
#if ! defined(RAVIX_SIM_WITHOUT_DFU_STATUS)
TUSB_UNUSED (GetDfuStatus)
#endif
TUSB_UNUSED (EndDfuProc)
TUSB_UNUSED (GetDspProperty)
TUSB_UNUSED (SetDspProperty)
TUSB_UNUSED (QueryDriverStatistics)
TUSB_UNUSED (ResetDriverStatistics)

//==============================================================================
// Control interface

extern "C" void RavixSim_reset()
{
    // Takes the startup devices away as well, and they are not plugged again: the caller plugs
    // what it needs. Handles from before the reset are answered with invalidHandle.
    driver().reset();
}

// The two settings are independent. The version changes only what GetApiVersion and GetDriverInfo
// report, while checkPasses of 0 makes CheckApiVersion refuse major 5 too. A reset restores both.
extern "C" void RavixSim_setApiVersion (uint32_t version, int checkPasses)
{
    Guard guard (driver().lock);
    driver().apiVersion = version;
    driver().checkPasses = checkPasses != 0;
}

// Returns the id that the other control calls expect. Ids count up from 1, so they cannot be
// confused with the -1 for an unknown model.
extern "C" int RavixSim_plug (int model)
{
    if (model != RavixSimModelFull && model != RavixSimModelMini)
        return -1;
    return driver().plug (model);
}

extern "C" int RavixSim_unplug (int device)
{
    return driver().unplug (device) ? 0 : -1;
}

extern "C" int RavixSim_deviceCount()
{
    Guard guard (driver().lock);
    // Counts what is plugged now. After a plug without a new enumeration, this is one ahead of
    // what the host reads from TUSBAUDIO_GetDeviceCount.
    return driver().pluggedCount();
}

extern "C" int RavixSim_setInstanceId (int device, const char* utf8)
{
    return withDevice (device, [utf8] (SimulatedDevice& d) {
        std::u16string id;
        // Each byte becomes one 16-bit unit; sequences are not decoded. The step through unsigned
        // char avoids sign extension where char is signed: 0xC3 becomes 0x00C3, not 0xFFC3. A null
        // pointer gives an empty id.
        for (const char* c = utf8; c != nullptr && *c != 0; ++c)
            id += static_cast<char16_t> (static_cast<unsigned char> (*c));
        d.setInstanceId (id);
        return 0;
    });
}

extern "C" int RavixSim_setSerial (int device, const char* text)
{
    return withDevice (device, [text] (SimulatedDevice& d) {
        // Null is turned into an empty text, since a std::string must not be built from a null
        // pointer.
        d.setSerial (text != nullptr ? text : "");
        return 0;
    });
}

extern "C" int RavixSim_setOption (int device, int option, uint32_t value)
{
    // An option the device refuses and a device that is not plugged both give -1.
    return withDevice (device, [=] (SimulatedDevice& d) { return d.setOption (option, value) ? 0 : -1; });
}

extern "C" int RavixSim_injectFault (int device, int fault, uint32_t value, int category, int skip, int count)
{
    return withDevice (device, [=] (SimulatedDevice& d) {
        d.injectFault (fault, value, category, skip, count);
        return 0;
    });
}

extern "C" int RavixSim_clearFaults (int device)
{
    return withDevice (device, [] (SimulatedDevice& d) {
        d.clearFaults();
        return 0;
    });
}

namespace
{
// For changes that may queue a notification record. The change returns 0 on success, and only then
// is the host's event signalled, still under the same lock, so the record is in the queue before
// the host wakes up. Any other result is passed on without a signal.
template <typename Change>
int changeState (int device, Change change)
{
    return withDevice (device, [change] (SimulatedDevice& d) {
        const int result = change (d);
        if (result == 0)
            driver().signalRecords (d);
        return result;
    });
}
} // namespace

extern "C" int RavixSim_press (int device, int bit)
{
    // Only bits 0 to 29 can be pressed or released. The range is checked before the device is
    // looked up, and both failures give -1.
    if (bit < 0 || bit > 29)
        return -1;
    return changeState (device, [bit] (SimulatedDevice& d) {
        d.press (bit);
        return 0;
    });
}

extern "C" int RavixSim_release (int device, int bit)
{
    if (bit < 0 || bit > 29)
        return -1;
    return changeState (device, [bit] (SimulatedDevice& d) {
        d.release (bit);
        return 0;
    });
}

extern "C" int RavixSim_hold (int device, int bit, uint32_t milliseconds)
{
    if (RavixSim_press (device, bit) != 0)
        return -1;
    // Sleeps without the driver's lock, so the host can read the press and send commands
    // meanwhile. The calling thread is blocked for the whole time. If the device is unplugged
    // during the sleep, the release returns -1.
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
    return RavixSim_release (device, bit);
}

extern "C" int RavixSim_momentary (int device, uint32_t bits)
{
    return changeState (device, [bits] (SimulatedDevice& d) {
        // Clears bit 31 and keeps the others: 0x80000001 is queued as 0x00000001. RavixSim_notify
        // queues all 32 bits as given.
        d.queueRecord (bits & 0x7FFFFFFFu);
        return 0;
    });
}

extern "C" int RavixSim_notify (int device, uint32_t bits)
{
    return changeState (device, [bits] (SimulatedDevice& d) {
        d.queueRecord (bits);
        return 0;
    });
}

extern "C" int RavixSim_moveFader (int device, int fader, uint8_t position)
{
    // The device keeps four fader positions, so 0 to 3 are the valid numbers; the same holds for
    // the encoders below.
    if (fader < 0 || fader > 3)
        return -1;
    return changeState (device, [=] (SimulatedDevice& d) {
        d.moveFader (fader, position);
        return 0;
    });
}

extern "C" int RavixSim_moveEncoder (int device, int encoder, int8_t position)
{
    if (encoder < 0 || encoder > 3)
        return -1;
    return changeState (device, [=] (SimulatedDevice& d) {
        // This can only be tested inside the action, where the device is known. Returning -1 also
        // keeps changeState from signalling the host.
        if (d.isMini())
            return -1; // the Mini has no encoders
        d.moveEncoder (encoder, position);
        return 0;
    });
}

extern "C" int RavixSim_setMeterLevel (int device, uint16_t level)
{
    // Uses withDevice instead of changeState because setting the level only stores it and queues
    // no record, so there is nothing to signal.
    return withDevice (device, [level] (SimulatedDevice& d) {
        d.setMeterLevel (level);
        return 0;
    });
}

extern "C" int RavixSim_getStateBlock (int device, uint8_t* out12)
{
    return withDevice (device, [out12] (SimulatedDevice& d) {
        d.stateBlock (out12);
        return 0;
    });
}

extern "C" int RavixSim_getLastPayload (int device, uint32_t category, uint32_t opcode, uint8_t* buffer,
                                        uint32_t capacity)
{
    return withDevice (device, [=] (SimulatedDevice& d) {
        const auto* payload = d.lastPayload (category, opcode);
        // No payload stored for this category and opcode gives -1, whereas a command that came
        // with an empty payload gives 0.
        if (payload == nullptr)
            return -1;
        // Copies what fits but returns the full size: with 20 bytes stored and a capacity of 8, 8
        // are copied and the result is 20. A null buffer just asks for the size.
        if (buffer != nullptr)
            std::memcpy (buffer, payload->data(), std::min<size_t> (capacity, payload->size()));
        return static_cast<int> (payload->size());
    });
}

// Returns 0 on success, -1 when the device is not plugged and -2 when there is no value for this
// item and index. In both failure cases the caller's value stays as it was.
extern "C" int RavixSim_readState (int device, int item, uint32_t index, int32_t* value)
{
    return withDevice (device, [=] (SimulatedDevice& d) {
        const auto state = d.vendorState().read (item, index);
        if (! state.has_value())
            return -2;
        if (value != nullptr)
            *value = *state;
        return 0;
    });
}

extern "C" int RavixSim_commandCount (int device)
{
    return withDevice (device, [] (SimulatedDevice& d) { return static_cast<int> (d.commandLog().size()); });
}

// The index runs from 0 to RavixSim_commandCount - 1. Each output pointer may be null if the
// caller does not want that part. As with RavixSim_getLastPayload, the payload is cut to the
// capacity and the full size is returned, so 0 means a command without payload and -1 a bad index
// or device.
extern "C" int RavixSim_getCommand (int device, int index, uint32_t* category, uint32_t* opcode, uint8_t* buffer,
                                    uint32_t capacity)
{
    return withDevice (device, [=] (SimulatedDevice& d) {
        const auto& log = d.commandLog();
        if (index < 0 || static_cast<size_t> (index) >= log.size())
            return -1;
        const auto& entry = log[static_cast<size_t> (index)];
        if (category != nullptr)
            *category = entry.category;
        if (opcode != nullptr)
            *opcode = entry.opcode;
        if (buffer != nullptr)
            std::memcpy (buffer, entry.payload.data(), std::min<size_t> (capacity, entry.payload.size()));
        return static_cast<int> (entry.payload.size());
    });
}

// Takes the same index as RavixSim_getCommand, so the two calls describe the same entry as long as
// the log is not cleared in between.
extern "C" int RavixSim_getCommandInfo (int device, int index, uint32_t* sequence, uint32_t* request)
{
    return withDevice (device, [=] (SimulatedDevice& d) {
        const auto& log = d.commandLog();
        if (index < 0 || static_cast<size_t> (index) >= log.size())
            return -1;
        if (sequence != nullptr)
            *sequence = log[static_cast<size_t> (index)].sequence;
        if (request != nullptr)
            *request = log[static_cast<size_t> (index)].request;
        return 0;
    });
}

// Later commands are counted from index 0 again. Only the log is emptied: the request count, the
// protocol error count and the last payloads stay, so a test that wants the requests of one step
// takes the difference of two counts.
extern "C" int RavixSim_clearCommandLog (int device)
{
    return withDevice (device, [] (SimulatedDevice& d) {
        d.clearCommandLog();
        return 0;
    });
}

extern "C" int RavixSim_vendorRequestCount (int device)
{
    return withDevice (device, [] (SimulatedDevice& d) { return d.vendorRequests(); });
}

// A result of -1 means that the device is not plugged, so a check for an error-free run should
// compare with 0.
extern "C" int RavixSim_protocolErrors (int device)
{
    return withDevice (device, [] (SimulatedDevice& d) { return d.protocolErrors(); });
}

extern "C" int RavixSim_readNvm (int device, uint32_t segment, uint32_t offset, uint8_t* buffer, uint32_t length)
{
    // A read the device refuses gives -1, as does a device that is not plugged.
    return withDevice (device,
                       [=] (SimulatedDevice& d) { return d.readNvm (segment, offset, buffer, length) ? 0 : -1; });
}

// Asks the handle table directly instead of using withDevice. An unknown id therefore gives 0, not
// -1, and a device that was unplugged while the host still holds a handle on it gives 1 until that
// handle is closed.
extern "C" int RavixSim_isOpen (int device)
{
    Guard guard (driver().lock);
    return driver().isOpen (device) ? 1 : 0;
}
