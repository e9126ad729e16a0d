#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Opens a sample for reading through the format manager. A header may claim anything: a rate or
// channel count that no audio file holds makes the analysis and the players read or resample
// without end, so such a file is refused like one that cannot be decoded. A WAV file's chunk
// list is walked before the framework's reader sees it, since that reader allocates what a
// chunk claims and gives a file without samples as a readable one.
class SampleReader
{
public:
    static constexpr double minSampleRate = 1000.0;
    static constexpr double maxSampleRate = 768000.0;
    static constexpr unsigned int maxChannels = 64;

    // The framework's WAV reader reads these chunks whole into memory: broadcast, sampler,
    // instrument and cue data, XML, loop information and the LIST of labels and texts. Real ones
    // hold some kilobytes.
    static constexpr juce::int64 maxMetadataChunkBytes = 1024 * 1024;

    // Null when no format reads the file or its header is outside the ranges above.
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats, const juce::File& file);
    // The same for a file's bytes, tried with every format.
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats,
                                                          std::unique_ptr<juce::InputStream> stream);

    // Why a RIFF WAVE file may not be given to the framework: a chunk that reaches past the end of
    // the file, a metadata chunk over the cap, a label shorter than its header, or no data chunk.
    // Empty for a sound WAV file and for any other kind of file. Reads from the stream's start.
    static juce::String checkWaveChunks (juce::InputStream& in);
};
