/*
 * Runs the loudness analysis on the window's own thread while analyse() blocks in a modal loop;
 * the outcome comes back through an atomic.
 */
#include "AnalyzeTask.h"

#include "core/TranslationManager.h"

namespace
{
// After a cancel the thread has 10 s to leave run() before JUCE kills it by force.
constexpr int cancellingTimeoutMs = 10000;
}

AnalyzeTask::AnalyzeTask (const juce::String& filePath, juce::AudioFormatManager& formatManager, float sampleRate,
                          LoudnessAnalysis::ProcessorFactory processors)
    : juce::ThreadWithProgressWindow ("Analyzing Track\n\n", true, true, cancellingTimeoutMs, translateText ("CANCEL")),
      analysis (filePath, formatManager, sampleRate, std::move (processors))
{}

bool AnalyzeTask::analyse()
{
    return runThread (analysisPriority) && outcome != LoudnessAnalysis::Outcome::cancelled;
}

void AnalyzeTask::run()
{
    outcome = analysis.run ([this] { return threadShouldExit(); },
                            [this] (double newProgress) { setProgress (newProgress); });
}
