/*
 * Loads the driver's interface library at run time and forwards calls to it through a table of
 * function pointers. loadByClassId turns a class id into a file path and passes it to load, which
 * checks the version before it binds the remaining exports. The wrappers share that table: each
 * tests its slot, casts it to the matching signature and calls it. unload empties the table, so
 * later calls report an unbound entry point and don't jump into a library that is gone. The object
 * holds one library at a time, and unload must come before another load.
 */
#include "TUsbAudioApiDll.h"

#include "device/transport/win32/DynamicLibrary.h"
#include "device/transport/win32/RegistryKey.h"
#include "device/transport/win32/SystemText.h"

#include <cstring>

namespace kelva::dice
{

// Position is the only link between a name and its EntryPoint value, so both lists must change
// together. A swapped pair would still bind, but calls would then reach the wrong function through
// the wrong signature.
const char* const TUsbAudioApiDll::exportNames[entryPointCount] = {
    "TUSBAUDIO_GetApiVersion",
    "TUSBAUDIO_CheckApiVersion",
    "TUSBAUDIO_RegisterPnpNotification",
    "TUSBAUDIO_UnregisterPnpNotification",
    "TUSBAUDIO_EnumerateDevices",
    "TUSBAUDIO_GetDeviceCount",
    "TUSBAUDIO_OpenDeviceByIndex",
    "TUSBAUDIO_OpenDeviceByChannelIdString",
    "TUSBAUDIO_CloseDevice",
    "TUSBAUDIO_GetDeviceProperties",
    "TUSBAUDIO_GetDeviceInstanceIdString",
    "TUSBAUDIO_GetDeviceContainerIdString",
    "TUSBAUDIO_GetChannelIndexForChannelIdString",
    "TUSBAUDIO_GetChannelIdString",
    "TUSBAUDIO_RegisterDeviceNotification",
    "TUSBAUDIO_ReadDeviceNotification",
    "TUSBAUDIO_GetSupportedSampleRates",
    "TUSBAUDIO_GetCurrentSampleRate",
    "TUSBAUDIO_SetSampleRate",
    "TUSBAUDIO_GetSupportedClockSources",
    "TUSBAUDIO_GetClockSourceStatus",
    "TUSBAUDIO_GetCurrentClockSource",
    "TUSBAUDIO_SetCurrentClockSource",
    "TUSBAUDIO_GetSupportedStreamFormats",
    "TUSBAUDIO_GetCurrentStreamFormat",
    "TUSBAUDIO_SetCurrentStreamFormat",
    "TUSBAUDIO_GetStreamFormatSelectionMode",
    "TUSBAUDIO_GetChannelProperties",
    "TUSBAUDIO_GetChannelInfo",
    "TUSBAUDIO_GetVolumeMuteInfo",
    "TUSBAUDIO_GetVolume",
    "TUSBAUDIO_SetVolume",
    "TUSBAUDIO_GetMute",
    "TUSBAUDIO_SetMute",
    "TUSBAUDIO_GetUsbConfigDescriptor",
    "TUSBAUDIO_GetUsbStringDescriptorString",
    "TUSBAUDIO_AudioControlRequestSet",
    "TUSBAUDIO_AudioControlRequestGet",
    "TUSBAUDIO_ClassVendorRequestOut",
    "TUSBAUDIO_ClassVendorRequestIn",
    "TUSBAUDIO_GetDriverInfo",
    "TUSBAUDIO_GetASIOInstanceInfo",
    "TUSBAUDIO_SetASIOBufferPreferredSize",
    "TUSBAUDIO_GetDeviceUsbMode",
    "TUSBAUDIO_GetClientInfo",
    "TUSBAUDIO_GetDeviceStreamingMode",
    "TUSBAUDIO_SetDeviceStreamingMode",
    "TUSBAUDIO_LoadFirmwareImageFromBuffer",
    "TUSBAUDIO_LoadFirmwareImageFromFile",
    "TUSBAUDIO_GetFirmwareImageSize",
    "TUSBAUDIO_UnloadFirmwareImage",
    "TUSBAUDIO_GetFirmwareImage",
    "TUSBAUDIO_StartDfuDownload",
    "TUSBAUDIO_StartDfuUpload",
    "TUSBAUDIO_StartDfuRevertToFactoryImage",
    "TUSBAUDIO_GetDfuStatus",
    "TUSBAUDIO_EndDfuProc",
    "TUSBAUDIO_GetDspProperty",
    "TUSBAUDIO_SetDspProperty",
    "TUSBAUDIO_QueryDriverStatistics",
    "TUSBAUDIO_ResetDriverStatistics",
    "TUSBAUDIO_StatusCodeStringW",
    "TUSBAUDIO_StatusCodeStringA",
};

// The pointer array has no initialiser of its own, and isBound reads it even before the first
// load.
TUsbAudioApiDll::TUsbAudioApiDll()
{
    clearEntryPoints();
}

TUsbAudioApiDll::~TUsbAudioApiDll()
{
    unload();
}

void TUsbAudioApiDll::clearEntryPoints()
{
    for (auto& e : entryPoints)
        e = nullptr;
}

// Resolves the exports first..last, both inclusive, and returns 0 or the system's error. It is all
// or nothing: one missing name unloads the library and also clears the slots bound by an earlier
// call.
uint32_t TUsbAudioApiDll::bind (size_t first, size_t last)
{
    for (size_t i = first; i <= last; ++i)
    {
        entryPoints[i] = win32::DynamicLibrary::findExport (module, exportNames[i]);
        if (entryPoints[i] == nullptr)
        {
            // Read before unload, whose own system calls could replace the last error.
            const uint32_t error = win32::lastError();
            unload();
            return error;
        }
    }
    return 0;
}

// Returns 0 on success, otherwise one of this class's codes, kTUsbVersionMismatch or a system
// error. Binding runs in two stages, so the version is judged before the other exports are
// required.
uint32_t TUsbAudioApiDll::load (const std::u16string& path)
{
    loadFailure.clear();
    // Loading over a held module would lose its handle, so the caller has to unload first.
    if (module != nullptr)
        return kAlreadyLoaded;
    // Any failure to read the file's attributes counts as a missing file, which keeps this case
    // apart from a file that exists but won't load.
    if (win32::DynamicLibrary::fileAttributesError (path) != 0)
        return kFileMissing;

    module = win32::DynamicLibrary::load (path);
    if (module == nullptr)
    {
        // Both the code and the loader's text are fetched at once, before another system call can
        // change them. loadFailureText later prefers the text.
        const uint32_t error = win32::lastError();
        loadFailure = win32::DynamicLibrary::lastLoadFailure();
        return error;
    }

    if (const uint32_t error = bind (GetApiVersion, CheckApiVersion); error != 0)
        return error;

    // Both slots can be called without a test because bind has just succeeded. The major version
    // sits in the upper 16 bits: 0x00050001 >> 16 is 5.
    version = entry<TUsbGetApiVersionFn> (GetApiVersion)();
    if (entry<TUsbCheckApiVersionFn> (CheckApiVersion) (kTUsbApiMajor, kTUsbApiMinor) == 0)
        return kTUsbVersionMismatch;
    // An older major version that still claims 5.0 compatibility stays loaded with only the
    // version entry points: every later call then reports kTUsbEntryPointNotBound.
    if ((version >> 16) < kTUsbApiMajor)
        return 0;

    // Covers indices 2 to 62, the rest of the 63 entries, including those no wrapper here calls. A
    // library that lacks any of them is therefore unloaded again.
    return bind (CheckApiVersion + 1, entryPointCount - 1);
}

uint32_t TUsbAudioApiDll::loadByClassId (const std::u16string& classId)
{
    // The registry steps can fail before load is reached, and loadFailureText would then show the
    // loader text of an earlier attempt.
    loadFailure.clear();
    // Declared outermost first, so the keys close innermost first whatever happens.
    win32::RegistryKey classes, classKey, server;
    // Each step runs only if the one before gave 0, so status ends up holding the first failure's
    // code.
    uint32_t status = classes.openClasses (u"CLSID");
    if (status == 0)
        status = classKey.open (classes, classId);
    if (status == 0)
        status = server.open (classKey, u"InprocServer32");
    if (status != 0)
        return status;

    constexpr uint32_t bufferBytes = 520;
    constexpr uint32_t bufferChars = bufferBytes / 2;
    uint8_t buffer[bufferBytes] = {};
    // Goes in as the buffer's capacity in bytes and is used afterwards as the length of the value
    // read.
    uint32_t size = bufferBytes;
    uint32_t type = 0;
    status = server.queryValue (u"", type, buffer, size);
    if (status != 0)
        return status;
    if (type != win32::kRegSz && type != win32::kRegExpandSz)
        return win32::kErrorBadFormat;

    // Bytes become UTF-16 units and an odd last byte is dropped: 21 bytes give 10 units. The cap
    // of 260 keeps the loop inside the buffer whatever size was reported.
    const uint32_t chars = size / 2 < bufferChars ? size / 2 : bufferChars;
    std::u16string path;
    for (uint32_t i = 0; i < chars; ++i)
    {
        // Joins two bytes with the low one first: 0x43, 0x00 becomes 0x0043, the letter C.
        const auto c = static_cast<char16_t> (buffer[2 * i] | (buffer[2 * i + 1] << 8));
        if (c == 0)
            break;
        // Reached only when unit 259, the last one, is not NUL, so the longest accepted path has
        // 259 units. A shorter value without a NUL is accepted and ends at its reported size.
        if (i == bufferChars - 1)
            return win32::kErrorBufferOverflow; // filled the whole buffer without its NUL
        path += c;
    }
    // Only this type has its variables replaced, such as %SystemRoot%; a plain string keeps its
    // percent signs.
    if (type == win32::kRegExpandSz)
        path = win32::expandEnvironmentStrings (path);

    return load (path);
}

// Can be called with nothing loaded and more than once. It leaves loadFailure alone, so the reason
// for a failed load can still be read afterwards.
void TUsbAudioApiDll::unload()
{
    if (module != nullptr)
        win32::DynamicLibrary::unload (module);
    module = nullptr;
    version = 0;
    clearEntryPoints();
}

std::string TUsbAudioApiDll::driverStatusText (const std::string& context, TUsbStatus status) const
{
    return context + ": " + statusCodeString (status);
}

std::string TUsbAudioApiDll::loadFailureText (uint32_t status) const
{
    auto text = loadFailure.empty() ? win32::systemErrorText (status) : loadFailure;
    // System messages usually end with a line break, so "Not found.\r\n" becomes "Not found.". The
    // empty test comes first because back() on an empty string is undefined.
    while (! text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Asks the library again on each call, while apiVersion() returns the value stored by load. 0
// means the entry point is unbound.
uint32_t TUsbAudioApiDll::getApiVersion() const
{
    return isBound (GetApiVersion) ? entry<TUsbGetApiVersionFn> (GetApiVersion)() : 0;
}

bool TUsbAudioApiDll::checkApiVersion (uint32_t major, uint32_t minor) const
{
    return isBound (CheckApiVersion) && entry<TUsbCheckApiVersionFn> (CheckApiVersion) (major, minor) != 0;
}

TUsbStatus TUsbAudioApiDll::registerPnpNotification (TUsbEventHandle arrival, TUsbEventHandle removal) const
{
    if (! isBound (RegisterPnpNotification))
        return kTUsbEntryPointNotBound;
    // No window, message or flags are passed, which leaves the two event handles as the only means
    // of notification given to the driver.
    return entry<TUsbRegisterPnpNotificationFn> (RegisterPnpNotification) (arrival, removal, nullptr, 0, 0);
}

void TUsbAudioApiDll::unregisterPnpNotification() const
{
    if (isBound (UnregisterPnpNotification))
        entry<TUsbUnregisterPnpNotificationFn> (UnregisterPnpNotification)();
}

TUsbStatus TUsbAudioApiDll::enumerateDevices() const
{
    return isBound (EnumerateDevices) ? entry<TUsbEnumerateDevicesFn> (EnumerateDevices)() : kTUsbEntryPointNotBound;
}

// An unbound entry point looks the same as no devices here; enumerateDevices does tell them apart
// by its status.
uint32_t TUsbAudioApiDll::getDeviceCount() const
{
    return isBound (GetDeviceCount) ? entry<TUsbGetDeviceCountFn> (GetDeviceCount)() : 0;
}

// When the entry point is unbound, handle keeps its old value, so test the status before using it.
TUsbStatus TUsbAudioApiDll::openDeviceByIndex (uint32_t index, TUsbDeviceHandle& handle) const
{
    if (! isBound (OpenDeviceByIndex))
        return kTUsbEntryPointNotBound;
    return entry<TUsbOpenDeviceByIndexFn> (OpenDeviceByIndex) (index, &handle);
}

TUsbStatus TUsbAudioApiDll::closeDevice (TUsbDeviceHandle handle) const
{
    return isBound (CloseDevice) ? entry<TUsbCloseDeviceFn> (CloseDevice) (handle) : kTUsbEntryPointNotBound;
}

TUsbStatus TUsbAudioApiDll::getDeviceProperties (TUsbDeviceHandle handle, uint8_t* properties) const
{
    if (! isBound (GetDeviceProperties))
        return kTUsbEntryPointNotBound;
    return entry<TUsbGetDevicePropertiesFn> (GetDeviceProperties) (handle, properties);
}

TUsbStatus TUsbAudioApiDll::getDeviceInstanceIdString (TUsbDeviceHandle handle, char16_t* buffer,
                                                       uint32_t capacity) const
{
    if (! isBound (GetDeviceInstanceIdString))
        return kTUsbEntryPointNotBound;
    return entry<TUsbGetDeviceInstanceIdStringFn> (GetDeviceInstanceIdString) (handle, buffer, capacity);
}

TUsbStatus TUsbAudioApiDll::registerDeviceNotification (TUsbDeviceHandle handle, uint32_t categories,
                                                        TUsbEventHandle event) const
{
    if (! isBound (RegisterDeviceNotification))
        return kTUsbEntryPointNotBound;
    return entry<TUsbRegisterDeviceNotificationFn> (RegisterDeviceNotification) (handle, categories, event, 0);
}

// The driver writes through type and length, but an unbound entry point leaves both untouched;
// they mean something only after a status of kTUsbOk.
TUsbStatus TUsbAudioApiDll::readDeviceNotification (TUsbDeviceHandle handle, uint32_t& type, uint8_t* buffer,
                                                    uint32_t size, uint32_t& length) const
{
    if (! isBound (ReadDeviceNotification))
        return kTUsbEntryPointNotBound;
    return entry<TUsbReadDeviceNotificationFn> (ReadDeviceNotification) (handle, &type, buffer, size, &length);
}

TUsbStatus TUsbAudioApiDll::classVendorRequestOut (TUsbDeviceHandle handle, uint8_t request, uint16_t interfaceNumber,
                                                   uint32_t length, uint8_t* data, uint32_t& transferred,
                                                   uint32_t timeoutMs) const
{
    return vendorRequest (ClassVendorRequestOut, handle, request, interfaceNumber, length, data, transferred,
                          timeoutMs);
}

TUsbStatus TUsbAudioApiDll::classVendorRequestIn (TUsbDeviceHandle handle, uint8_t request, uint16_t interfaceNumber,
                                                  uint32_t length, uint8_t* data, uint32_t& transferred,
                                                  uint32_t timeoutMs) const
{
    return vendorRequest (ClassVendorRequestIn, handle, request, interfaceNumber, length, data, transferred, timeoutMs);
}

// Serves both directions, since the two exports share one signature and differ only in the slot.
// Pass only ClassVendorRequestOut or ClassVendorRequestIn: the cast would call any other entry
// with the wrong arguments.
TUsbStatus TUsbAudioApiDll::vendorRequest (EntryPoint which, TUsbDeviceHandle handle, uint8_t request,
                                           uint16_t interfaceNumber, uint32_t length, uint8_t* data,
                                           uint32_t& transferred, uint32_t timeoutMs) const
{
    if (! isBound (which))
        return kTUsbEntryPointNotBound;
    return entry<TUsbClassVendorRequestFn> (which) (handle, kTUsbVendorRecipient, kTUsbVendorRequestType, request,
                                                    interfaceNumber, 0, length, data, &transferred, timeoutMs);
}

TUsbStatus TUsbAudioApiDll::getDriverInfo (uint8_t* info) const
{
    return isBound (GetDriverInfo) ? entry<TUsbGetDriverInfoFn> (GetDriverInfo) (info) : kTUsbEntryPointNotBound;
}

std::string TUsbAudioApiDll::statusCodeString (TUsbStatus status) const
{
    if (! isBound (StatusCodeStringA))
        return {};
    const char* text = entry<TUsbStatusCodeStringAFn> (StatusCodeStringA) (status);
    // Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
    // one. The copy also stays valid after the library is unloaded.
    return text != nullptr ? std::string (text) : std::string();
}

} // namespace kelva::dice
