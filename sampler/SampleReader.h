#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Opens a sample for reading through the format manager. A header may claim anything: a rate or
// channel count that no audio file holds makes the analysis and the players read or resample
// without end, so such a file is refused like one that cannot be decoded.
class SampleReader
{
public:
    static constexpr double minSampleRate = 1000.0;
    static constexpr double maxSampleRate = 768000.0;
    static constexpr unsigned int maxChannels = 64;

    // Null when no format reads the file or its header is outside the ranges above.
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats, const juce::File& file);
};
