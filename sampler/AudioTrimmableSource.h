#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

class AudioTrack;

// A player: a transport that plays its source only between a start and an end (seconds from
// the beginning of the source), with a 4 ms fade-in, a linear fade-out before the end and a
// normalisation gain of 0 to 2. The audio thread reports the end of playback through
// "finished", whose change stops and rewinds the transport on the message thread.
// getNextAudioBlock runs on the audio thread, everything else on the message thread.
class AudioTrimmableSource : public juce::AudioTransportSource,
                             private juce::Value::Listener
{
public:
    static constexpr float fadeInSeconds = 0.004f;

    AudioTrimmableSource (float startSeconds, float endSeconds);
    ~AudioTrimmableSource() override;

    void setStartPosition (float percent);
    void setEndPosition (float percent);
    // Never after the end: a fade-out start beyond it means no fade-out.
    void setFadeOutStartPosition (float percent);
    void setGain (float newGain);

    void play();
    // Silent from the next block; the stop and rewind follow on the message thread.
    void requestStop();

    // The source to play (none removes it), read without a read-ahead buffer.
    void setSourceLocked (juce::PositionableAudioSource* newSource, double newSourceSampleRate);
    // A track's reader source at its sample rate; none removes the source.
    void setSourceLocked (AudioTrack* newTrack);
    AudioTrack* getTrack() const { return track; }

    bool isFinished() const;
    juce::Value& getFinishedValue() { return finished; }

    float getStart() const { return startTime; }
    float getEnd() const { return endTime; }
    float getFadeOutStart() const { return fadeOutStart; }
    float getGain() const { return gain; }
    // The source's length in seconds at the output rate; 0 without a source or a rate.
    double getLength() const;

    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& block) override;

private:
    void valueChanged (juce::Value& value) override;
    float gainAt (double time) const;
    void markFinished();
    void applySource();

    // Written on the message thread, read by the next block.
    std::atomic<float> startTime;
    std::atomic<float> endTime;
    std::atomic<float> fadeInEnd;
    std::atomic<float> fadeOutStart;
    std::atomic<float> gain { 1.0f };
    juce::Value finished { juce::var (true) };
    juce::CriticalSection lock;
    AudioTrack* track = nullptr;
    juce::PositionableAudioSource* playedSource = nullptr;
    double playedSourceRate = 0.0;
    double outputRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrimmableSource)
};
