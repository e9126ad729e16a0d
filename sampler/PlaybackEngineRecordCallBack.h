#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <memory>

// The sampler's input recorder: an audio callback on the engine's device that writes its input
// into a stereo 24-bit WAV file through a buffered writer on a thread of its own. Silence before
// the first sample above the threshold is left out. One recording at a time.
class PlaybackEngineRecordCallBack : public juce::AudioIODeviceCallback
{
public:
    static constexpr float soundThreshold = 0.005f;
    static constexpr int bufferSamples = 32768;

    PlaybackEngineRecordCallBack();
    ~PlaybackEngineRecordCallBack() override;

    // Starts a recording into a file that must not exist yet, so that nothing is appended to or
    // replaced; fails, saying why, when the input is not running or the file exists or cannot be
    // written. Any running recording ends first.
    juce::Result startRecording (const juce::File& file);
    // Ends the recording; what the writer still holds reaches the file before this returns.
    void stopRecording();
    bool isRecording() const;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

private:
    juce::TimeSliceThread writerThread { "Audio Recorder Thread" };
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> threadedWriter;
    juce::CriticalSection writerLock;
    juce::AudioFormatWriter::ThreadedWriter* activeWriter = nullptr;
    bool waitingForSound = true;
    std::atomic<double> sampleRate { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngineRecordCallBack)
};
