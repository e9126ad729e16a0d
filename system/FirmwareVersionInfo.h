#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// A firmware version as the device encodes it (major in bits 12-15, minor in 8-11, patch in
// 0-7, plus a build number), with the identity of the firmware's device and, for an image, its
// file.
struct FirmwareVersionInfo
{
    uint32_t versionWord = 0;
    uint32_t secondWord = 0;
    uint32_t manufacturerId = 0;
    uint32_t productId = 0;
    juce::String path;
    juce::String versionText;
    uint32_t major = 0, minor = 0, patch = 0, build = 0;

    void setVersion (uint32_t word, uint32_t buildNumber);
    void setPath (const juce::String& fullPath) { path = fullPath; }
    bool holdsVersion() const noexcept { return versionWord != 0 || secondWord != 0; }
    // Major, minor, patch, then build; equal versions are not newer.
    bool isNewerThan (const FirmwareVersionInfo& other) const noexcept;
};
