#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

// A firmware image for the full-size model: the 36-byte header (build 3) and a payload of a
// repeating pattern.
inline juce::MemoryBlock fullSizeImage (uint32_t versionWord, uint32_t payload = 4096)
{
    juce::MemoryBlock image (36 + payload, true);
    auto* bytes = static_cast<uint8_t*> (image.getData());
    std::memcpy (bytes, "Ravix Firmware", 14);
    const auto put = [bytes] (size_t offset, uint32_t word) {
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = (uint8_t) (word >> (8 * i));
    };
    put (16, 0x20120710u);
    put (24, versionWord);
    put (28, 3);
    put (32, payload);
    for (uint32_t i = 0; i < payload; ++i)
        bytes[36 + i] = (uint8_t) (i * 7);
    return image;
}

inline std::string bytesOf (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
