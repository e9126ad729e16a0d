#include "AudioTrack.h"

AudioTrack::AudioTrack (const juce::String& filePath, juce::AudioFormatManager& formatManager)
{
    if (auto* reader = formatManager.createReaderFor (juce::File (filePath)))
    {
        sampleRate = reader->sampleRate;
        readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
    }
}

AudioTrack::~AudioTrack() = default;
