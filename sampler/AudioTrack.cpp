/*
 * Opens the sample file once, at construction, and keeps its reader for playback.
 */
#include "AudioTrack.h"
#include "SampleReader.h"

AudioTrack::AudioTrack (const juce::String& filePath, juce::AudioFormatManager& formatManager)
{
    if (auto* reader = SampleReader::open (formatManager, juce::File (filePath)).release())
    {
        sampleRate = reader->sampleRate;
        // The true makes the source delete the reader, hence the release() above.
        readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
    }
}

AudioTrack::~AudioTrack() = default;
