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

bool readGifSize (const juce::uint8* bytes, size_t size, PictureHeader::Size& result)
{
    if (size < 10 || (std::memcmp (bytes, "GIF87a", 6) != 0 && std::memcmp (bytes, "GIF89a", 6) != 0))
        return false;
    result = { bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8) };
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
