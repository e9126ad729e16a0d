#pragma once

#include "FirmwareVersionInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

// The first 36 bytes of a firmware image: product name, format identifier, version word, build
// number and payload length (words little-endian).
struct FirmwareImageHeader
{
    static constexpr size_t size = 36;
    static constexpr uint32_t formatIds[] { 0x20120710u, 0x0E29D0B8u };

    char productName[16] {};
    uint32_t formatId = 0;
    uint32_t versionWord = 0;
    uint32_t build = 0;
    uint32_t payloadLength = 0;

    // The header at the start of an image, or nothing when the image is shorter than a header.
    static std::optional<FirmwareImageHeader> parse (const juce::MemoryBlock& image);

    // The version of an image for the model with the given USB product id, or nothing when the
    // image is not one for that model: a wrong format, name or a file shorter than its payload.
    // The image's file path is left for the caller to set.
    static std::optional<FirmwareVersionInfo> versionForModel (const juce::MemoryBlock& image, int productId);
};
