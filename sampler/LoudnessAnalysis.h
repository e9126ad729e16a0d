#pragma once

#include "standins/loudness/OWLoudnessProc.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

// The measurement behind AnalyzeTask, without a window: drives a loudness processor through
// its two passes over a sample file, read in blocks of 48000 samples through a transport that
// resamples it to the analysis rate, and turns the processor's correction into a linear gain.
// Runs on one thread; the processor is used only between its creation and destruction.
class LoudnessAnalysis
{
public:
    static constexpr int blockSize = 48000;
    static constexpr int workRecordSize = 72;

    enum class Outcome
    {
        measured,
        failed, //    the gain stays 1.0
        cancelled // the gain stays 1.0; the caller adds nothing
    };

    // Where processors come from: the library's exported functions, or a test's own.
    struct ProcessorFactory
    {
        std::function<OWLoudnessProc*()> create;
        std::function<void (OWLoudnessProc*)> destroy;
    };
    static ProcessorFactory libraryProcessors();

    // The parameters given to every processor (field by field in OWLoudnessProc.h).
    static OWLoudnessParameters analysisParameters();

    LoudnessAnalysis (const juce::String& filePath, juce::AudioFormatManager& formatManager, float sampleRate,
                      ProcessorFactory processors = libraryProcessors());

    // shouldCancel is asked before each block and after each step of a pass; progress runs
    // from 0.05 to 0.95 over the two passes.
    Outcome run (const std::function<bool()>& shouldCancel, const std::function<void (double)>& reportProgress);

    float getGain() const { return gain; }

    static float gainForCorrection (float decibels);

private:
    Outcome measure (OWLoudnessProc& processor, const std::function<bool()>& shouldCancel,
                     const std::function<void (double)>& reportProgress);
    bool runPass (OWLoudnessProc& processor, int pass, juce::AudioTransportSource& transport,
                  juce::AudioBuffer<float>& buffer, const std::function<bool()>& shouldCancel,
                  const std::function<void (double)>& reportProgress, Outcome& outcome);

    juce::String filePath;
    juce::AudioFormatManager& formatManager;
    OWLoudnessFormat format;
    ProcessorFactory processors;
    float gain = 1.0f;
    // Caller-owned scratch for the processor, never read here.
    alignas (8) unsigned char workRecord[workRecordSize];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessAnalysis)
};
