/*
 * Reads the fixed header of a firmware image and decides whether the image suits a given model.
 * The version lookup goes through the parser, then checks format, name and length before it fills
 * in a version, so a rejected image never yields a partly filled result.
 */
#include "FirmwareImageHeader.h"

#include "device/transport/BusConfig.h"

#include <algorithm>
#include <cstring>

namespace
{
// Needs four readable bytes at the offset. Bytes 10 07 12 20 give 0x20120710 on any host.
uint32_t headerWord (const juce::MemoryBlock& image, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*> (image.getData()) + offset;
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

// Compares all 16 bytes with the name padded by zeros, so a longer name or stray bytes after it do
// not match.
bool nameIs (const char (&field)[16], const char* expected)
{
    char padded[16] {};
    std::memcpy (padded, expected, std::min (std::strlen (expected), sizeof (padded)));
    return std::memcmp (field, padded, sizeof (padded)) == 0;
}
} // namespace

std::optional<FirmwareImageHeader> FirmwareImageHeader::parse (const juce::MemoryBlock& image)
{
    if (image.getSize() < size)
        return std::nullopt;
    FirmwareImageHeader header;
    std::memcpy (header.productName, image.getData(), sizeof (header.productName));
    header.formatId = headerWord (image, 16);
    // The word at offset 20 is skipped.
    header.versionWord = headerWord (image, 24);
    header.build = headerWord (image, 28);
    header.payloadLength = headerWord (image, 32);
    return header;
}

std::optional<FirmwareVersionInfo> FirmwareImageHeader::versionForModel (const juce::MemoryBlock& image, int productId)
{
    const auto header = parse (image);
    if (! header || std::find (std::begin (formatIds), std::end (formatIds), header->formatId) == std::end (formatIds))
        return std::nullopt;

    const char* name = nullptr;
    uint64_t trailer = 0;
    if (productId == kelva::dice::kProductIdFull)
        name = "Ravix Firmware";
    else if (productId == kelva::dice::kProductIdMini)
    {
        name = "Ravix-Mini";
        trailer = 4;
    }
    // The sum is 64-bit so that a huge payload length cannot wrap. A payload of 1000 needs 1036
    // bytes, or 1040 with the trailer.
    if (name == nullptr || ! nameIs (header->productName, name)
        || (uint64_t) image.getSize() < (uint64_t) header->payloadLength + size + trailer)
        return std::nullopt;

    FirmwareVersionInfo version;
    version.setVersion (header->versionWord, header->build);
    version.manufacturerId = kelva::dice::kManufacturerId;
    version.productId = (uint32_t) productId;
    if (! version.holdsVersion())
        return std::nullopt;
    return version;
}
