#pragma once

#include "SampleFiles.h"

#include "sampler/SampleManager.h"
#include "standins/audio/VirtualAudioHost.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cmath>

// Short tones of distinct frequencies tell in the captured output which track sounds.

// A stereo tone file of half amplitude, known to the sample table under its file name with the
// given gain (none stored when negative, so that adding it asks for an analysis).
inline juce::String addToneSample (const juce::File& folder, double frequency, double seconds, double rate,
                                   float gain = 1.0f)
{
    const auto name = "tone" + juce::String (frequency) + "_" + juce::String (seconds) + ".wav";
    const auto file = folder.getChildFile (name);
    writeStereoWav (file, rate, (int64_t) (seconds * rate),
                    [frequency, rate] (int64_t first, int count, float* left, float* right) {
        for (int i = 0; i < count; ++i)
            left[i] = right[i] = 0.5f
                                 * (float) std::sin (juce::MathConstants<double>::twoPi * frequency
                                                     * (double) (first + i) / rate);
    });
    SampleManager::getInstance()->setPath (name, file.getFullPathName());
    if (gain >= 0.0f)
        SampleManager::getInstance()->setGain (name, gain);
    return name;
}

// Frequency of the last frames of channel 0, from their upward zero crossings; 0 for silence.
inline double toneFrequency (const juce::AudioBuffer<float>& buffer, double rate, int frames = 4800)
{
    const int end = buffer.getNumSamples();
    const int start = juce::jmax (1, end - frames);
    if (end <= start || buffer.getMagnitude (0, start, end - start) < 0.01f)
        return 0.0;
    int crossings = 0;
    for (int i = start; i < end; ++i)
        if (buffer.getSample (0, i - 1) < 0.0f && buffer.getSample (0, i) >= 0.0f)
            ++crossings;
    return crossings * rate / (end - start);
}

// What a free-running device puts out from now on: at least minimumMs of the message loop, and
// at least `frames` frames however slowly a loaded machine renders them.
inline juce::AudioBuffer<float> listen (VirtualAudioHost& host, int minimumMs = 150, int frames = 4800)
{
    constexpr int longestWaitMs = 5000;
    constexpr int stepMs = 20;
    auto* messages = juce::MessageManager::getInstance();
    host.takeCapture();
    messages->runDispatchLoopUntil (minimumMs);
    juce::AudioBuffer<float> heard;
    for (int waited = 0;; waited += stepMs)
    {
        const auto taken = host.takeCapture();
        const int had = heard.getNumSamples();
        heard.setSize (taken.getNumChannels(), had + taken.getNumSamples(), true, true);
        for (int channel = 0; channel < taken.getNumChannels(); ++channel)
            heard.copyFrom (channel, had, taken, channel, 0, taken.getNumSamples());
        if (heard.getNumSamples() >= frames || waited >= longestWaitMs)
            return heard;
        messages->runDispatchLoopUntil (stepMs);
    }
}
