/*
 * Builds small WAV files in memory, sound ones and ones whose chunk sizes lie, and checks which of
 * them the sample reader accepts. The helpers assemble chunks into a RIFF image, a table pairs
 * each image with the expected verdict, and the test sends every image through opening by file,
 * opening by stream and the bare chunk check. The three ways must agree on each image.
 */
#include "sampler/SampleReader.h"

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// One RIFF chunk to be written: the stored body and, separately, the size its header states, so
// that a test can claim gigabytes while storing a few bytes.
struct Chunk
{
    const char* type;
    juce::MemoryBlock body;
    // What the header claims, when it lies.
    std::optional<juce::uint32> claimed;
};

juce::MemoryBlock bytes (size_t count, char fill = 0)
{
    juce::MemoryBlock block (count);
    block.fillWith ((juce::uint8) fill);
    return block;
}

// 16-bit stereo PCM at 48 kHz.
Chunk format()
{
    juce::MemoryOutputStream out;
    out.writeShort (1);
    out.writeShort (2);
    out.writeInt (48000);
    out.writeInt (48000 * 4);
    out.writeShort (4);
    out.writeShort (16);
    return { "fmt ", out.getMemoryBlock(), {} };
}

// Sixteen-bit stereo takes four bytes a frame, so the default 64 frames give a silent body of 256
// bytes.
Chunk samples (size_t frames = 64)
{
    return { "data", bytes (frames * 4), {} };
}

// Joins the chunks behind a RIFF header. Without riffSize the header states the true length,
// counted from the WAVE tag as the format wants; a given value replaces it and leaves the bytes
// alone.
juce::MemoryBlock wave (const std::vector<Chunk>& chunks, std::optional<juce::uint32> riffSize = {})
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    for (const auto& chunk : chunks)
    {
        body.write (chunk.type, 4);
        // The cast keeps the 32 bits, so a claim above the int range, such as 2509595030, still
        // reaches the file unchanged.
        body.writeInt ((int) chunk.claimed.value_or ((juce::uint32) chunk.body.getSize()));
        body << chunk.body;
        // RIFF pads odd bodies to an even length. A chunk with an explicit claim gets no pad byte
        // even when the claim is true, which is how the case of the odd last chunk is made.
        if (! chunk.claimed.has_value() && chunk.body.getSize() % 2 != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) riffSize.value_or ((juce::uint32) body.getDataSize()));
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

// Body of a LIST chunk holding one label entry, with the entry's claimed size independent of the
// bytes stored. A label's text follows a four-byte cue identifier, so a claim of 2 leaves a text
// length of 2 - 4 = -2.
juce::MemoryBlock labels (const char* type, juce::uint32 claimed, size_t stored)
{
    juce::MemoryOutputStream out;
    out.write ("adtl", 4);
    out.write (type, 4);
    out.writeInt ((int) claimed);
    out << bytes (stored, 'x');
    return out.getMemoryBlock();
}

struct Case
{
    const char* what;
    juce::MemoryBlock file;
    bool readable;
};

std::vector<Case> cases()
{
    const auto cap = (size_t) SampleReader::maxMetadataChunkBytes;
    std::vector<Case> all;
    all.push_back ({ "a plain WAV", wave ({ format(), samples() }), true });
    all.push_back ({ "an odd chunk last without its pad byte",
                     wave ({ format(), samples (64), { "note", bytes (3), 3u } }), true });
    all.push_back ({ "metadata at the cap", wave ({ format(), { "bext", bytes (cap), {} }, samples() }), true });
    all.push_back ({ "labels that fit", wave ({ format(), { "LIST", labels ("labl", 8, 8), {} }, samples() }), true });
    // The framework allocated the claimed 2.5 GB before anything of ours looked at the file.
    all.push_back ({ "20 bytes whose bext claims 2.5 GB", wave ({ { "bext", {}, 2509595030u } }), false });
    all.push_back ({ "a bext claiming 2.5 GB after the samples",
                     wave ({ format(), samples(), { "bext", bytes (16), 2509595030u } }), false });
    // Accepted without a sample: its analysis gave the gain 1.0.
    all.push_back ({ "samples behind a LIST claiming 2 GB",
                     wave ({ format(), { "LIST", bytes (16), 0x80000000u }, samples() }), false });
    all.push_back ({ "no data chunk", wave ({ format() }), false });
    // The RIFF size covers the WAVE tag (4 bytes) and the format chunk (8 of header and 16 of
    // body, 24 together), so the data chunk begins exactly where the RIFF ends.
    all.push_back ({ "samples past the RIFF end", wave ({ format(), samples() }, 4 + 24), false });
    all.push_back (
        { "samples claiming more than the file", wave ({ format(), { "data", bytes (64), 1u << 30 } }), false });
    all.push_back ({ "metadata over the cap", wave ({ format(), { "smpl", bytes (cap + 2), {} }, samples() }), false });
    // Its text length came out negative: the framework read the rest of the file into memory.
    all.push_back ({ "a label shorter than its header",
                     wave ({ format(), { "LIST", labels ("labl", 2, 2), {} }, samples() }), false });
    // The LIST body holds 4 + 4 + 4 + 20 = 32 bytes, far fewer than the 400 its entry claims.
    all.push_back (
        { "a label past its LIST", wave ({ format(), { "LIST", labels ("ltxt", 400, 20), {} }, samples() }), false });
    return all;
}
} // namespace

TEST (SampleReaderTest, AWavFileIsReadOnlyWhenEveryChunkItsReaderTakesLiesWithinTheFileAndTheCaps)
{
    TemporaryHome home;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.what);
        const auto file = home.getFolder().getChildFile ("sample.wav");
        ASSERT_TRUE (file.replaceWithData (c.file.getData(), c.file.getSize()));
        EXPECT_EQ (SampleReader::open (formats, file) != nullptr, c.readable);
        // The stream refers to the bytes of c.file without copying them, which works because the
        // case outlives it.
        EXPECT_EQ (SampleReader::open (formats, std::make_unique<juce::MemoryInputStream> (c.file, false)) != nullptr,
                   c.readable);
        juce::MemoryInputStream in (c.file, false);
        EXPECT_EQ (SampleReader::checkWaveChunks (in).isEmpty(), c.readable) << SampleReader::checkWaveChunks (in);
    }
}
