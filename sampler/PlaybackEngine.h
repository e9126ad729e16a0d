#pragma once

#include "device/control/SamplePadTarget.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The sampler's audio engine: what start-up, suspend and resume need (its own audio device
// and the readiness that a system suspend takes away) and where the device's pads arrive.
class PlaybackEngine : public juce::Component,
                       public SamplePadTarget,
                       private juce::Timer
{
public:
    static constexpr int resumeDelayMs = 45000;

    PlaybackEngine() = default;
    ~PlaybackEngine() override;

    void setRootTree (std::shared_ptr<juce::ValueTree> root);
    std::shared_ptr<juce::ValueTree> getRootTree() const { return rootTree; }

    // System suspend: the device is closed and playback waits for the next resume.
    void closeAudioDevice();
    // System resume: the device comes back 45 s later (once per suspend).
    void startResumeTimer();

    // A pad pressed (kind 0) or its held state changed (kind 1). Without sample tracks a pad
    // has nothing to play or record.
    void handleSampleButton (int pad, int kind) override;
    // Asks the sampler page, through "volatileTree", to delete the pad's tracks in the bank
    // shown on the device. Without that tree there is no page to act on it and nothing is asked.
    void requestDeleteSampleTracks (int pad) override;

    bool isReady() const { return ready; }
    bool isResumeTimerStarted() const { return resumeTimerStarted; }

private:
    void timerCallback() override;

    std::shared_ptr<juce::ValueTree> rootTree;
    bool resumeTimerStarted = false;
    bool ready = true;
    juce::AudioDeviceManager deviceManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngine)
};
