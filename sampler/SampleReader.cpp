/*
 * Screens a sample before JUCE decodes it and refuses readers whose header values are out of
 * range. Both open methods first send the bytes through passesChunkCheck, which logs a refusal and
 * rewinds the stream; then the format manager makes a reader and plausible tests it.
 * checkWaveChunks walks the chunk list by offset through ChunkStream and lets input that is not
 * WAVE pass, so other formats go straight on to the decoders. Callers see a failure as a null
 * reader.
 */
#include "SampleReader.h"

namespace
{
using Tag = juce::uint32;

// The first character goes into the lowest byte, as littleEndianInt gives it for bytes read from a
// file: "RIFF" becomes 0x46464952. The array of five counts the terminator, so a literal of
// another length does not compile.
constexpr Tag tag (const char (&name)[5])
{
    return (Tag) (juce::uint8) name[0] | ((Tag) (juce::uint8) name[1] << 8) | ((Tag) (juce::uint8) name[2] << 16)
           | ((Tag) (juce::uint8) name[3] << 24);
}

// Unprintable bytes become question marks, so arbitrary header bytes still give four readable
// characters in a message.
juce::String tagText (Tag t)
{
    juce::String text;
    for (int i = 0; i < 4; ++i)
    {
        const auto c = (char) ((t >> (8 * i)) & 0xff);
        text += juce::CharacterFunctions::isPrintable ((juce::juce_wchar) (juce::uint8) c) ? c : '?';
    }
    return text;
}

// Reads at a position; what lies past the end of the stream reads as zero, as the framework's
// reader takes it.
struct ChunkStream
{
    juce::InputStream& in;
    juce::int64 size;

    juce::uint32 uint32At (juce::int64 position)
    {
        // The zeroed buffer supplies the bytes that a short read leaves out: 01 02 at the very end
        // of the stream reads as 0x0201.
        juce::uint8 bytes[4] {};
        if (in.setPosition (position))
            in.read (bytes, 4);
        return juce::ByteOrder::littleEndianInt (bytes);
    }
    juce::uint64 uint64At (juce::int64 position)
    {
        return (juce::uint64) uint32At (position) | ((juce::uint64) uint32At (position + 4) << 32);
    }
};

bool isReadWhole (Tag type)
{
    for (const auto whole : { tag ("bext"), tag ("smpl"), tag ("inst"), tag ("INST"), tag ("cue "), tag ("axml"),
                              tag ("iXML"), tag ("Trkn"), tag ("LIST") })
        if (type == whole)
            return true;
    return false;
}

// The framework reads a label's or a text's length from its header and takes that many bytes,
// less the fields before the text: a shorter one reads the rest of the file.
juce::String checkLabels (ChunkStream& s, juce::int64 start, juce::int64 end)
{
    if (s.uint32At (start) != tag ("adtl"))
        return {};
    for (auto position = start + 4; position < end;)
    {
        const auto type = s.uint32At (position);
        const juce::int64 length = s.uint32At (position + 4);
        // The bytes before the text, or -1 for a subchunk whose length is not judged. A "labl" of
        // length 3 is refused, while one of length 4 is an empty text.
        const auto fields = type == tag ("ltxt") ? 20 : (type == tag ("labl") || type == tag ("note")) ? 4 : -1;
        if (fields >= 0 && (length < fields || position + 8 + length > end))
            return "its \"" + tagText (type) + "\" label does not fit its LIST chunk";
        // Chunks start at even offsets, so an odd length is followed by a pad byte: length 5 moves
        // on by 14. A step is at least 8, which ends the loop.
        position += 8 + length + (length & 1);
    }
    return {};
}
} // namespace

juce::String SampleReader::checkWaveChunks (juce::InputStream& in)
{
    ChunkStream s { in, in.getTotalLength() };
    const auto form = s.uint32At (0);
    const bool rf64 = form == tag ("RF64");
    if ((form != tag ("RIFF") && ! rf64) || s.size < 12 || s.uint32At (8) != tag ("WAVE"))
        return {};

    // As the framework walks it: up to the end the RIFF header gives, or the end of the file.
    juce::int64 position = 12, end = (juce::int64) s.uint32At (4) + 8;
    juce::uint64 dataLength = 0;
    if (rf64)
    {
        const juce::int64 length = s.uint32At (16);
        if (s.uint32At (12) != tag ("ds64") || length < 28 || 20 + length > s.size)
            return "its RF64 header has no sound ds64 chunk";
        // Capped at the file size before the cast, so that a huge 64-bit claim does not turn into
        // a negative end.
        end = (juce::int64) juce::jmin (s.uint64At (20), (juce::uint64) s.size) + 8;
        dataLength = s.uint64At (28);
        position = 20 + length + (length & 1);
    }

    bool hasData = false;
    while (position < end && position + 8 <= s.size)
    {
        const auto type = s.uint32At (position);
        juce::uint64 length = s.uint32At (position + 4);
        // An RF64 data chunk takes its length from ds64, since its own field has just 32 bits; a
        // zero there leaves the field in force.
        if (rf64 && type == tag ("data") && dataLength > 0)
            length = dataLength;
        const auto body = position + 8;
        // The loop condition puts body at or before the end of the file, so the difference is not
        // negative when it turns unsigned. Past this test the length also fits the signed casts
        // below.
        if (length > (juce::uint64) (s.size - body))
            return "its \"" + tagText (type) + "\" chunk claims " + juce::String (length)
                   + " bytes, past the end of the file";
        if (isReadWhole (type) && length > (juce::uint64) maxMetadataChunkBytes)
            return "its \"" + tagText (type) + "\" chunk claims " + juce::String (length) + " bytes, more than "
                   + juce::String (maxMetadataChunkBytes);
        if (type == tag ("LIST"))
        {
            const auto why = checkLabels (s, body, body + (juce::int64) length);
            if (why.isNotEmpty())
                return why;
        }
        hasData = hasData || type == tag ("data");
        position = body + (juce::int64) length + (juce::int64) (length & 1);
    }
    return hasData ? juce::String() : juce::String ("it holds no data chunk");
}

namespace
{
// Takes the reader over, so a refused one is deleted on return.
std::unique_ptr<juce::AudioFormatReader> plausible (std::unique_ptr<juce::AudioFormatReader> reader)
{
    if (reader == nullptr)
        return {};
    // Written so that a NaN rate fails too.
    const bool plausible = reader->sampleRate >= SampleReader::minSampleRate
                           && reader->sampleRate <= SampleReader::maxSampleRate && reader->numChannels >= 1
                           && reader->numChannels <= SampleReader::maxChannels && reader->lengthInSamples >= 0;
    return plausible ? std::move (reader) : nullptr;
}

bool passesChunkCheck (juce::InputStream& in, const juce::String& what)
{
    const auto why = SampleReader::checkWaveChunks (in);
    if (why.isNotEmpty())
        juce::Logger::writeToLog ("Sample " + what + " refused: " + why);
    // The walk leaves the stream wherever its last read ended, and the decoder has to start at the
    // first byte; a stream that cannot go back is refused as well.
    return why.isEmpty() && in.setPosition (0);
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> SampleReader::open (juce::AudioFormatManager& formats, const juce::File& file)
{
    {
        // The inner block closes this stream before the format manager opens the file again.
        juce::FileInputStream in (file);
        if (! in.openedOk() || ! passesChunkCheck (in, file.getFullPathName()))
            return {};
    }
    return plausible (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file)));
}

std::unique_ptr<juce::AudioFormatReader> SampleReader::open (juce::AudioFormatManager& formats,
                                                             std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr || ! passesChunkCheck (*stream, "stream"))
        return {};
    return plausible (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (stream))));
}
