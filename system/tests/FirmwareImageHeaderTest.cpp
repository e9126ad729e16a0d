/*
 * Builds firmware images in memory and checks which of them are accepted for a product id, what
 * version is read from them and how versions compare. The helper puts the name at offset 0, the
 * format id at 16, the version word at 24, the build at 28 and the payload length at 32. The tests
 * then vary the name, format id, length or product id.
 */
#include "system/FirmwareImageHeader.h"

#include "device/transport/BusConfig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Stores the lowest byte first on any machine: 0x2105 becomes 05 21 00 00.
void putWord (juce::MemoryBlock& image, size_t offset, uint32_t word)
{
    for (size_t i = 0; i < 4; ++i)
        image[(int) (offset + i)] = (char) ((word >> (8 * i)) & 0xFFu);
}

// An image of the given name and payload, the file exactly header + payload + trailer long.
juce::MemoryBlock firmwareImage (const char* name, uint32_t payload, size_t trailer = 0,
                                 uint32_t formatId = 0x20120710u)
{
    // Zero-filled, so the name is followed by zeros up to offset 16. The length in the header
    // counts the payload alone and not the trailer.
    juce::MemoryBlock image (FirmwareImageHeader::size + payload + trailer, true);
    std::memcpy (image.getData(), name, std::strlen (name));
    putWord (image, 16, formatId);
    putWord (image, 24, 0x2105);
    putWord (image, 28, 14);
    putWord (image, 32, payload);
    return image;
}

struct HeaderCase
{
    const char* what;
    juce::MemoryBlock image;
    int productId;
    bool accepted;
};
} // namespace

TEST (FirmwareImageHeader, AcceptsOnlyImagesOfTheConnectedModel)
{
    const int full = kelva::dice::kProductIdFull, mini = kelva::dice::kProductIdMini;
    // 99 bytes, while the header still promises 36 + 64 = 100.
    auto shortened = firmwareImage ("Ravix Firmware", 64);
    shortened.setSize (shortened.getSize() - 1);
    // 35 characters without the closing zero, one byte less than a header.
    auto html = juce::MemoryBlock ("<html><body>Not Found</body></html>", 35);

    // The full-size name on a Mini device comes with the four bytes that a Mini image needs, so
    // the name is the reason for the refusal and not the size.
    const HeaderCase cases[] {
        { "full-size image", firmwareImage ("Ravix Firmware", 64), full, true },
        { "second format id", firmwareImage ("Ravix Firmware", 64, 0, 0x0E29D0B8u), full, true },
        { "Mini image with its four trailing bytes", firmwareImage ("Ravix-Mini", 64, 4), mini, true },
        { "Mini image without the trailing bytes", firmwareImage ("Ravix-Mini", 64), mini, false },
        { "Mini name, full-size device", firmwareImage ("Ravix-Mini", 64, 4), full, false },
        { "full-size name, Mini device", firmwareImage ("Ravix Firmware", 64, 4), mini, false },
        { "one byte shorter than payload + 36", shortened, full, false },
        { "wrong format id", firmwareImage ("Ravix Firmware", 64, 0, 0x12345678u), full, false },
        { "name with trailing garbage", firmwareImage ("Ravix FirmwareX", 64), full, false },
        { "unknown model", firmwareImage ("Ravix Firmware", 64), 0, false },
        { "HTML page", html, full, false },
        { "empty file", juce::MemoryBlock(), full, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FirmwareImageHeader::versionForModel (c.image, c.productId).has_value(), c.accepted) << c.what;
}

TEST (FirmwareImageHeader, CreditsTheVersionToTheMakerAndTheModel)
{
    const auto version = FirmwareImageHeader::versionForModel (firmwareImage ("Ravix Firmware", 8),
                                                               kelva::dice::kProductIdFull);
    ASSERT_TRUE (version.has_value());
    // The word 0x2105 splits into 2, 1 and 05, and the build 14 follows in decimal.
    EXPECT_EQ (version->versionText, "2.1.5.14");
    EXPECT_EQ (version->manufacturerId, kelva::dice::kManufacturerId);
    EXPECT_EQ (version->productId, (uint32_t) kelva::dice::kProductIdFull);
}

TEST (FirmwareVersionInfo, ComparesMajorMinorPatchThenBuild)
{
    const auto version = [] (uint32_t word, uint32_t build) {
        FirmwareVersionInfo info;
        info.setVersion (word, build);
        return info;
    };
    // The build counts only between equal version words: 0x2000 with build 0 is newer than 0x1FFF
    // with build 99.
    EXPECT_TRUE (version (0x2000, 0).isNewerThan (version (0x1FFF, 99)));
    EXPECT_TRUE (version (0x2101, 0).isNewerThan (version (0x2100, 7)));
    EXPECT_TRUE (version (0x2100, 8).isNewerThan (version (0x2100, 7)));
    EXPECT_FALSE (version (0x2100, 7).isNewerThan (version (0x2100, 7)));
    EXPECT_FALSE (version (0x1FFF, 99).isNewerThan (version (0x2000, 0)));
    // Without a call of setVersion() there is no version to compare.
    EXPECT_FALSE (FirmwareVersionInfo().holdsVersion());
}
