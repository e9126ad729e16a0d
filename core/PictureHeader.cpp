#include "PictureHeader.h"

#include "RegularFile.h"

#include <cstring>

namespace
{
juce::int64 bigEndian (const juce::uint8* bytes, int count)
{
    juce::int64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool readPngSize (const juce::uint8* bytes, size_t size, PictureHeader::Size& result)
{
    static const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The signature, then the IHDR chunk first: length, type, width, height.
    if (size < 24 || std::memcmp (bytes, signature, sizeof (signature)) != 0
        || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return false;
    result = { bigEndian (bytes + 16, 4), bigEndian (bytes + 20, 4) };
    return true;
}

// The framework's decoder sizes its image from a frame's own descriptor, not from the canvas in
// the header, so every frame is walked and the largest side of any of them is the size.
bool readGifSize (const juce::uint8* bytes, size_t size, PictureHeader::Size& result)
{
    if (size < 13 || (std::memcmp (bytes, "GIF87a", 6) != 0 && std::memcmp (bytes, "GIF89a", 6) != 0))
        return false;
    const auto littleEndian = [bytes] (size_t at) { return (juce::int64) (bytes[at] | (bytes[at + 1] << 8)); };
    const auto paletteBytes = [] (juce::uint8 flags) {
        return (flags & 0x80) != 0 ? (size_t) 3 << ((flags & 7) + 1) : 0;
    };
    result = { littleEndian (6), littleEndian (8) };
    if (result.width <= 0 || result.height <= 0)
        return true;
    // Sub-blocks: a length byte and that many bytes, until a zero length.
    const auto skipSubBlocks = [bytes, size] (size_t at) {
        while (at < size && bytes[at] != 0)
            at += 1 + (size_t) bytes[at];
        return at + 1;
    };
    auto at = 13 + paletteBytes (bytes[10]);
    while (at < size && bytes[at] != ';')
    {
        const auto block = bytes[at++];
        if (block == '!' && at < size)
            at = skipSubBlocks (at + 1);
        else if (block == ',')
        {
            if (at + 9 > size)
                break;
            result.width = juce::jmax (result.width, littleEndian (at + 4));
            result.height = juce::jmax (result.height, littleEndian (at + 6));
            // The local palette, the code size byte, then the image data.
            at = skipSubBlocks (at + 9 + paletteBytes (bytes[at + 8]) + 1);
        }
        // The decoder passes over any other byte between blocks.
    }
    return true;
}

bool isJpegFrameStart (juce::uint8 marker)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool readJpegSize (const juce::uint8* bytes, size_t size, PictureHeader::Size& result)
{
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        return false;
    size_t at = 2;
    while (at + 4 <= size)
    {
        if (bytes[at] != 0xff)
            return false;
        const auto marker = bytes[at + 1];
        if (marker == 0xff)
        {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
        {
            at += 2; // markers without a segment
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return false; // image data before any frame header
        const auto length = (size_t) bigEndian (bytes + at + 2, 2);
        if (isJpegFrameStart (marker))
        {
            if (length < 7 || at + 9 > size)
                return false;
            result = { bigEndian (bytes + at + 7, 2), bigEndian (bytes + at + 5, 2) };
            return true;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}
} // namespace

bool PictureHeader::readSize (const void* data, size_t size, Size& result)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    return readPngSize (bytes, size, result) || readJpegSize (bytes, size, result) || readGifSize (bytes, size, result);
}

juce::String PictureHeader::check (const void* data, size_t size, int maxSide)
{
    Size declared;
    if (! readSize (data, size, declared))
        return "it is not a PNG, JPEG or GIF picture";
    if (declared.width <= 0 || declared.height <= 0)
        return "it declares no pixels";
    if (declared.width > maxSide || declared.height > maxSide)
        return "it declares " + juce::String (declared.width) + " x " + juce::String (declared.height)
               + " pixels, more than " + juce::String (maxSide) + " x " + juce::String (maxSide);
    return {};
}

juce::Image PictureHeader::loadFile (const juce::File& file, juce::String& why, int maxSide, juce::int64 maxBytes)
{
    juce::MemoryBlock encoded;
    if (! RegularFile::read (file, maxBytes, encoded, why))
        return {};
    why = check (encoded.getData(), encoded.getSize(), maxSide);
    if (why.isNotEmpty())
        return {};
    return juce::ImageFileFormat::loadFrom (encoded.getData(), encoded.getSize());
}
