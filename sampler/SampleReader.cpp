#include "SampleReader.h"

std::unique_ptr<juce::AudioFormatReader> SampleReader::open (juce::AudioFormatManager& formats, const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    // Written so that a NaN rate fails too.
    const bool plausible = reader->sampleRate >= minSampleRate && reader->sampleRate <= maxSampleRate
                           && reader->numChannels >= 1 && reader->numChannels <= maxChannels
                           && reader->lengthInSamples >= 0;
    return plausible ? std::move (reader) : nullptr;
}
