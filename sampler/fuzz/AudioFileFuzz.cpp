// libFuzzer target: any bytes as a sample file, opened as the players and the analysis open
// samples (the WAV chunk walk, then WAV and MP3 headers through the format manager), then frames
// read from the start and from a position further in, as the trim markers make the players do.
#include "sampler/SampleReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::AudioFormatManager formats;
    if (formats.getNumKnownFormats() == 0)
        formats.registerBasicFormats();

    const auto reader = SampleReader::open (formats, std::make_unique<juce::MemoryInputStream> (data, size, false));
    if (reader == nullptr)
        return 0;

    // A few blocks, whatever length the header claims: the frames' decoding is what is tried.
    constexpr int blockSize = 1152;
    juce::AudioBuffer<float> buffer (2, blockSize);
    // A header may claim any length; past the end the readers give silence.
    const auto length = juce::jlimit (juce::int64 (0), juce::int64 (1) << 40, reader->lengthInSamples);
    for (const auto start : { juce::int64 (0), length / 2, length - blockSize / 2 })
        for (int block = 0; block < 4 && start >= 0; ++block)
            reader->read (&buffer, 0, blockSize, start + block * blockSize, true, true);
    return 0;
}
