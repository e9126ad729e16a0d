#pragma once

#include <cstdint>

/* The calling interface of the USB audio class driver's programming interface library
   (API 5.0), as far as this program uses it: status codes, handles, the records it reads
   and the signatures of the entry points it calls. Wide texts are UTF-16 (char16_t), so
   the same declarations serve the Windows build and the POSIX stand-in. */

#if defined(_WIN32)
#define TUSBAUDIO_CALL __stdcall
#else
#define TUSBAUDIO_CALL
#endif

namespace kelva::dice
{

using TUsbStatus = uint32_t;
using TUsbDeviceHandle = void*;
/** A Windows event handle; in the POSIX build an eventfd number carried in the pointer. */
using TUsbEventHandle = void*;

constexpr TUsbStatus kTUsbOk = 0;
/** The entry point needed for a call is not bound. */
constexpr TUsbStatus kTUsbEntryPointNotBound = 0xEE000030u;
/** The library is not compatible with API version 5.0. */
constexpr TUsbStatus kTUsbVersionMismatch = 0xEE000060u;

constexpr uint32_t kTUsbApiMajor = 5;
constexpr uint32_t kTUsbApiMinor = 0;

/** Device properties record: the offsets this program reads. Its full size is the driver's
    business; a caller hands a zeroed buffer of kTUsbPropertiesBufferSize bytes. */
namespace TUsbProperties
{
constexpr uint32_t vendorId = 0;
constexpr uint32_t productId = 4;
constexpr uint32_t revision = 8;
constexpr uint32_t text3 = 12;
constexpr uint32_t text1 = 268;
constexpr uint32_t text2 = 524;
constexpr uint32_t textChars = 128;
constexpr uint32_t value = 780;
constexpr uint32_t audioControlInterface = 784;
constexpr uint32_t minimumSize = 788;
} // namespace TUsbProperties
constexpr uint32_t kTUsbPropertiesBufferSize = 1024;
constexpr uint32_t kTUsbUnknownInterface = 0xFFFFFFFFu;

constexpr uint32_t kTUsbDriverInfoSize = 24;

/** Device notifications: the record type and length of a DCP notification. */
constexpr uint32_t kTUsbNotificationTypeDcp = 100;
constexpr uint32_t kTUsbNotificationLength = 6;
constexpr uint32_t kTUsbNotificationBufferSize = 64;
constexpr uint8_t kTUsbNotificationSourceDcp = 1;

/** The two constant arguments of the vendor requests: recipient and request type. */
constexpr uint32_t kTUsbVendorRecipient = 1;
constexpr uint32_t kTUsbVendorRequestType = 0;

extern "C"
{
    typedef uint32_t (TUSBAUDIO_CALL* TUsbGetApiVersionFn)();
    typedef int (TUSBAUDIO_CALL* TUsbCheckApiVersionFn) (uint32_t major, uint32_t minor);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbRegisterPnpNotificationFn) (TUsbEventHandle arrival,
                                                                        TUsbEventHandle removal, void* window,
                                                                        uint32_t message, uint32_t flags);
    typedef void (TUSBAUDIO_CALL* TUsbUnregisterPnpNotificationFn)();
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbEnumerateDevicesFn)();
    typedef uint32_t (TUSBAUDIO_CALL* TUsbGetDeviceCountFn)();
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbOpenDeviceByIndexFn) (uint32_t index, TUsbDeviceHandle* handle);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbCloseDeviceFn) (TUsbDeviceHandle handle);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbGetDevicePropertiesFn) (TUsbDeviceHandle handle, void* properties);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbGetDeviceInstanceIdStringFn) (TUsbDeviceHandle handle, char16_t* buffer,
                                                                          uint32_t capacity);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbRegisterDeviceNotificationFn) (TUsbDeviceHandle handle, uint32_t categories,
                                                                           TUsbEventHandle event, uint32_t flags);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbReadDeviceNotificationFn) (TUsbDeviceHandle handle, uint32_t* type,
                                                                       uint8_t* buffer, uint32_t size,
                                                                       uint32_t* length);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbClassVendorRequestFn) (TUsbDeviceHandle handle, uint32_t recipient,
                                                                   uint32_t requestType, uint8_t request,
                                                                   uint16_t interfaceNumber, uint16_t reserved,
                                                                   uint32_t length, uint8_t* data,
                                                                   uint32_t* transferred, uint32_t timeoutMs);
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbGetDriverInfoFn) (void* info);
    typedef const char*(TUSBAUDIO_CALL* TUsbStatusCodeStringAFn) (TUsbStatus status);
    /** Entry points that are bound but never called. */
    typedef TUsbStatus (TUSBAUDIO_CALL* TUsbUnusedFn)();
}

} // namespace kelva::dice
