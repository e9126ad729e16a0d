#pragma once

#include "LoudnessAnalysis.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Measures a new sample's loudness on a thread of its own behind a modal progress window with
// a cancel button ("Analyzing Track"). One task per analysis.
class AnalyzeTask : public juce::ThreadWithProgressWindow
{
public:
    static constexpr auto analysisPriority = juce::Thread::Priority::highest;

    AnalyzeTask (const juce::String& filePath, juce::AudioFormatManager& formatManager, float sampleRate,
                 LoudnessAnalysis::ProcessorFactory processors = LoudnessAnalysis::libraryProcessors());

    // Shows the window modally until the analysis ends; false when the user cancelled. On true
    // the gain is the measured one, or 1.0 when the analysis failed.
    bool analyse();

    float getGain() const { return analysis.getGain(); }
    LoudnessAnalysis::Outcome getOutcome() const { return outcome; }

    void run() override;

private:
    LoudnessAnalysis analysis;
    std::atomic<LoudnessAnalysis::Outcome> outcome { LoudnessAnalysis::Outcome::failed };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyzeTask)
};
