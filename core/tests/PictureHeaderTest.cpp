/*
 * Builds picture headers byte by byte and checks that PictureHeader judges them by the size they
 * declare. The helpers write just enough of a PNG, JPEG or GIF for its sides to be found, and
 * check gets those bytes with a cap of 4096 per side. The last test goes through loadFile instead,
 * with a real PNG that must decode and other inputs that must give a null image and a reason.
 */
#include "core/PictureHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// Gives 29 bytes: the 8-byte signature, the chunk length 13, the chunk name and its 13 bytes of
// data. No checksum or pixels follow, so the rows that pass show that the header alone is enough.
Bytes pngHeader (juce::uint32 width, juce::uint32 height)
{
    Bytes bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    // PNG stores each side as four bytes, highest first: 40000 becomes 0, 0, 0x9c, 0x40.
    for (auto value : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back ((juce::uint8) (value >> shift));
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods of 0.
    bytes.insert (bytes.end(), { 8, 6, 0, 0, 0 });
    return bytes;
}

// JPEG puts the height before the width, high byte first. A segment length counts its own two
// bytes, so the 4 after APP0 covers just J and F besides, and skipping by it lands on the frame
// header 0xff 0xc0.
Bytes jpegHeader (int width, int height)
{
    // SOI, an APP0 segment, then a baseline frame header.
    return { 0xff,
             0xd8,
             0xff,
             0xe0,
             0,
             4,
             'J',
             'F',
             0xff,
             0xc0,
             0,
             11,
             8,
             (juce::uint8) (height >> 8),
             (juce::uint8) height,
             (juce::uint8) (width >> 8),
             (juce::uint8) width,
             1,
             1,
             0x11,
             0 };
}

// GIF puts the width first and the low byte first, the reverse of JPEG in both respects: 60000
// becomes 0x60, 0xea. The zero right after the sides says that no global palette follows.
Bytes gifHeader (int width, int height)
{
    return { 'G',
             'I',
             'F',
             '8',
             '9',
             'a',
             (juce::uint8) width,
             (juce::uint8) (width >> 8),
             (juce::uint8) height,
             (juce::uint8) (height >> 8),
             0,
             0,
             0 };
}

// A small canvas with a global palette and an extension before each frame of the given sides.
Bytes gifWithFrames (std::initializer_list<std::pair<int, int>> frames)
{
    auto bytes = gifHeader (16, 16);
    bytes[10] = 0x80; // a global palette of two colours
    // Two colours of three bytes each; the flag set above tells a reader to skip exactly these
    // six.
    bytes.insert (bytes.end(), 6, 0);
    for (const auto& [width, height] : frames)
    {
        // A graphic control extension: block length 4, four bytes of data and a closing zero.
        bytes.insert (bytes.end(), { '!', 0xf9, 4, 0, 0, 0, 0, 0 });
        // The frame's sides follow its position and may exceed the canvas. Behind them come the
        // flags, the code size and one two-byte data block closed by a zero, which must be stepped
        // over to reach the next frame.
        bytes.insert (bytes.end(), { ',', 0, 0, 0, 0, (juce::uint8) width, (juce::uint8) (width >> 8),
                                     (juce::uint8) height, (juce::uint8) (height >> 8), 0, 2, 2, 0x4c, 0x01, 0 });
    }
    bytes.push_back (';');
    return bytes;
}

Bytes firstBytes (Bytes bytes, size_t count)
{
    // Shortens the function's own copy. A count above the size would pad with zeros instead.
    bytes.resize (count);
    return bytes;
}

struct PictureCase
{
    const char* what;
    Bytes bytes;
    const char* refusal; // empty when the picture may be decoded
};
} // namespace

TEST (PictureHeader, RefusesPicturesDeclaringMoreThanTheCapBeforeDecoding)
{
    // A side of 4096 is allowed and 4097 is not. For the GIF whose second frame is 5000 x 1 the
    // reason reads 5000 x 16, so the width comes from that frame and the height from the canvas or
    // the first frame. Cutting the PNG at 20 bytes leaves its width but not its height. A side of
    // 2^32-1 must count as large, not as -1.
    const PictureCase cases[] {
        { "a strip-sized PNG", pngHeader (156, 64), "" },
        { "a PNG at the cap", pngHeader (4096, 100), "" },
        { "a PNG of 40000 x 40000 (a 2 GB decode before)", pngHeader (40000, 40000), "40000 x 40000" },
        { "a PNG one pixel too tall", pngHeader (10, 4097), "more than 4096" },
        { "a PNG of 2^32-1 pixels a side", pngHeader (0xffffffffu, 1), "more than 4096" },
        { "a PNG with no pixels", pngHeader (0, 64), "no pixels" },
        { "a camera JPEG", jpegHeader (4032, 3024), "" },
        { "a huge JPEG", jpegHeader (65535, 65535), "65535 x 65535" },
        { "a GIF", gifHeader (128, 128), "" },
        { "a huge GIF", gifHeader (60000, 2), "more than 4096" },
        { "a GIF of small frames", gifWithFrames ({ { 16, 16 }, { 8, 4 } }), "" },
        { "a GIF whose first frame is 20000 x 20000 (13 GB before)", gifWithFrames ({ { 20000, 20000 } }),
          "20000 x 20000" },
        { "a GIF whose second frame is too wide", gifWithFrames ({ { 16, 16 }, { 5000, 1 } }), "5000 x 16" },
        { "a truncated PNG", firstBytes (pngHeader (1, 1), 20), "not a PNG" },
        { "a JPEG without a frame header", { 0xff, 0xd8, 0xff, 0xda, 0, 2 }, "not a PNG" },
        { "a JPEG whose segments run past the end", { 0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0 }, "not a PNG" },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, "not a PNG" },
        { "nothing", {}, "not a PNG" },
    };
    for (const auto& c : cases)
    {
        // In the row with nothing, data() may be null and the size is 0.
        const auto refusal = PictureHeader::check (c.bytes.data(), c.bytes.size(), 4096);
        if (juce::String (c.refusal).isEmpty())
            EXPECT_TRUE (refusal.isEmpty()) << c.what << ": " << refusal;
        else
            EXPECT_TRUE (refusal.contains (c.refusal)) << c.what << ": " << refusal;
    }
}

TEST (PictureHeader, LoadFileDecodesOnlyWhatTheGuardedReadAccepts)
{
    // createTempFile only picks an unused name; the next line makes the folder.
    const auto folder = juce::File::createTempFile ("pictures");
    ASSERT_TRUE (folder.createDirectory());

    juce::Image small (juce::Image::ARGB, 12, 8, true);
    juce::MemoryOutputStream encoded;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (small, encoded));
    const auto good = folder.getChildFile ("good.png");
    ASSERT_TRUE (good.replaceWithData (encoded.getData(), encoded.getDataSize()));

    // A small file that declares 40000 x 40000 pixels must never reach the decoder.
    const auto huge = folder.getChildFile ("huge.png");
    const auto header = pngHeader (40000, 40000);
    ASSERT_TRUE (huge.replaceWithData (header.data(), header.size()));

    struct FileCase
    {
        const char* what;
        juce::File file;
        juce::int64 maxBytes;
        const char* refusal; // empty when the picture loads
    };
    // The last two rows leave the wording open, and the loop asks only that some reason is given.
    const FileCase cases[] {
        { "a real PNG", good, PictureHeader::maxUserPictureBytes, "" },
        { "a PNG declaring 40000 x 40000", huge, PictureHeader::maxUserPictureBytes, "40000 x 40000" },
        { "a folder", folder, PictureHeader::maxUserPictureBytes, "" },
        { "a file over the byte cap", good, 16, "" },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        const auto picture = PictureHeader::loadFile (c.file, why, 4096, c.maxBytes);
        // Picks out the one row that must load. The same file appears again with a cap of 16
        // bytes, less than a PNG's signature and first chunk take, and has to fail there.
        if (c.file == good && c.maxBytes > 16)
        {
            EXPECT_EQ (picture.getWidth(), 12) << c.what;
            EXPECT_TRUE (why.isEmpty()) << c.what << ": " << why;
            continue;
        }
        EXPECT_TRUE (picture.isNull()) << c.what;
        EXPECT_TRUE (why.isNotEmpty()) << c.what;
        if (juce::String (c.refusal).isNotEmpty())
        {
            EXPECT_TRUE (why.contains (c.refusal)) << c.what << ": " << why;
        }
    }
    folder.deleteRecursively();
}
