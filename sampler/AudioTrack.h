#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One loaded sample file with its trim settings (positions in percent of the file's length).
// A stack holds its tracks as a list of these; the players play their reader source.
class AudioTrack : public juce::Component
{
public:
    // The file must be readable (asked first); when it is not after all, the track has no
    // reader source and a sample rate of 0, and a player given it stays silent.
    AudioTrack (const juce::String& filePath, juce::AudioFormatManager& formatManager);
    ~AudioTrack() override;

    juce::AudioFormatReaderSource* getReaderSource() const { return readerSource.get(); }

    float startPosition = 0.0f;
    // The players use their own 4 ms fade-in; this is kept with the track.
    float startFadePosition = 0.0f;
    float endPosition = 100.0f;
    float endFadePosition = 100.0f;
    float gain = 1.0f;
    double sampleRate = 0.0;

private:
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrack)
};
