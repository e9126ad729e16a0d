/*
 * Unpacks the device's version word into numbers and text, and orders versions by those numbers.
 */
#include "FirmwareVersionInfo.h"

#include <tuple>

void FirmwareVersionInfo::setVersion (uint32_t word, uint32_t buildNumber)
{
    versionWord = word;
    secondWord = 0;
    major = (word >> 12) & 0xFu;
    minor = (word >> 8) & 0xFu;
    patch = word & 0xFFu;
    build = buildNumber;
    versionText = juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch) + "."
                  + juce::String (build);
}

bool FirmwareVersionInfo::isNewerThan (const FirmwareVersionInfo& other) const noexcept
{
    return std::tie (major, minor, patch, build) > std::tie (other.major, other.minor, other.patch, other.build);
}
