#pragma once

#include "TUsbAudioApi.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelva::dice
{

/** The driver's programming interface library, found through its class id and bound entry
    point by entry point. Reports by status, never throws. Every call first tests its entry
    point: an unbound one yields kTUsbEntryPointNotBound (0 for the device count, an empty
    text for the status text, nothing for unregistering). */
class TUsbAudioApiDll
{
public:
    /** The library's exports, in binding order. */
    enum EntryPoint : size_t
    {
        GetApiVersion,
        CheckApiVersion,
        RegisterPnpNotification,
        UnregisterPnpNotification,
        EnumerateDevices,
        GetDeviceCount,
        OpenDeviceByIndex,
        OpenDeviceByChannelIdString,
        CloseDevice,
        GetDeviceProperties,
        GetDeviceInstanceIdString,
        GetDeviceContainerIdString,
        GetChannelIndexForChannelIdString,
        GetChannelIdString,
        RegisterDeviceNotification,
        ReadDeviceNotification,
        GetSupportedSampleRates,
        GetCurrentSampleRate,
        SetSampleRate,
        GetSupportedClockSources,
        GetClockSourceStatus,
        GetCurrentClockSource,
        SetCurrentClockSource,
        GetSupportedStreamFormats,
        GetCurrentStreamFormat,
        SetCurrentStreamFormat,
        GetStreamFormatSelectionMode,
        GetChannelProperties,
        GetChannelInfo,
        GetVolumeMuteInfo,
        GetVolume,
        SetVolume,
        GetMute,
        SetMute,
        GetUsbConfigDescriptor,
        GetUsbStringDescriptorString,
        AudioControlRequestSet,
        AudioControlRequestGet,
        ClassVendorRequestOut,
        ClassVendorRequestIn,
        GetDriverInfo,
        GetASIOInstanceInfo,
        SetASIOBufferPreferredSize,
        GetDeviceUsbMode,
        GetClientInfo,
        GetDeviceStreamingMode,
        SetDeviceStreamingMode,
        LoadFirmwareImageFromBuffer,
        LoadFirmwareImageFromFile,
        GetFirmwareImageSize,
        UnloadFirmwareImage,
        GetFirmwareImage,
        StartDfuDownload,
        StartDfuUpload,
        StartDfuRevertToFactoryImage,
        GetDfuStatus,
        EndDfuProc,
        GetDspProperty,
        SetDspProperty,
        QueryDriverStatistics,
        ResetDriverStatistics,
        StatusCodeStringW,
        StatusCodeStringA,
        entryPointCount
    };

    /** Export name of each entry point ("TUSBAUDIO_" and the enumerator's name). */
    static const char* const exportNames[entryPointCount];

    /** Status: the wrapper already holds a loaded library. */
    static constexpr uint32_t kAlreadyLoaded = 1;
    /** Status: the library file or its folder does not exist. */
    static constexpr uint32_t kFileMissing = 2;

    TUsbAudioApiDll();
    virtual ~TUsbAudioApiDll();

    TUsbAudioApiDll (const TUsbAudioApiDll&) = delete;
    TUsbAudioApiDll& operator= (const TUsbAudioApiDll&) = delete;

    uint32_t load (const std::u16string& path);
    /** Reads the library path of the class id from the machine-wide class registrations
        (CLSID\{id}\InprocServer32, default value) and loads it. */
    uint32_t loadByClassId (const std::u16string& classId);
    void unload();

    bool isLoaded() const noexcept { return module != nullptr; }
    bool isBound (EntryPoint entry) const noexcept { return entryPoints[entry] != nullptr; }
    uint32_t apiVersion() const noexcept { return version; }

    /** context, ": ", then the library's text for the status (nothing when that entry is unbound). */
    std::string driverStatusText (const std::string& context, TUsbStatus status) const;
    /** The system's reason for a failed load or loadByClassId with that status, on one line:
        the loader's own text when the library would not load, else the message of the error. */
    std::string loadFailureText (uint32_t status) const;

    uint32_t getApiVersion() const;
    bool checkApiVersion (uint32_t major, uint32_t minor) const;
    TUsbStatus registerPnpNotification (TUsbEventHandle arrival, TUsbEventHandle removal) const;
    void unregisterPnpNotification() const;
    TUsbStatus enumerateDevices() const;
    uint32_t getDeviceCount() const;
    TUsbStatus openDeviceByIndex (uint32_t index, TUsbDeviceHandle& handle) const;
    TUsbStatus closeDevice (TUsbDeviceHandle handle) const;
    TUsbStatus getDeviceProperties (TUsbDeviceHandle handle, uint8_t* properties) const;
    TUsbStatus getDeviceInstanceIdString (TUsbDeviceHandle handle, char16_t* buffer, uint32_t capacity) const;
    TUsbStatus registerDeviceNotification (TUsbDeviceHandle handle, uint32_t categories, TUsbEventHandle event) const;
    TUsbStatus readDeviceNotification (TUsbDeviceHandle handle, uint32_t& type, uint8_t* buffer, uint32_t size,
                                       uint32_t& length) const;
    TUsbStatus classVendorRequestOut (TUsbDeviceHandle handle, uint8_t request, uint16_t interfaceNumber,
                                      uint32_t length, uint8_t* data, uint32_t& transferred, uint32_t timeoutMs) const;
    TUsbStatus classVendorRequestIn (TUsbDeviceHandle handle, uint8_t request, uint16_t interfaceNumber,
                                     uint32_t length, uint8_t* data, uint32_t& transferred, uint32_t timeoutMs) const;
    TUsbStatus getDriverInfo (uint8_t* info) const;
    std::string statusCodeString (TUsbStatus status) const;

private:
    template <typename Fn>
    Fn entry (EntryPoint e) const
    {
        return reinterpret_cast<Fn> (entryPoints[e]);
    }
    uint32_t bind (size_t first, size_t last);
    TUsbStatus vendorRequest (EntryPoint which, TUsbDeviceHandle handle, uint8_t request, uint16_t interfaceNumber,
                              uint32_t length, uint8_t* data, uint32_t& transferred, uint32_t timeoutMs) const;
    void clearEntryPoints();

    void* entryPoints[entryPointCount];
    void* module = nullptr;
    std::string loadFailure;
    uint32_t version = 0;
};

} // namespace kelva::dice
