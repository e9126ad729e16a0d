/*
 * Times two separate costs of the waveform view: building a thumbnail from a file, and painting
 * once the thumbnail is there. Both use a view of 583 by 229 and need a running message loop,
 * since completion is reported through it.
 */
#include "WaveformDisplayBenchmark.h"

#include "sampler/WaveformDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
void waveformThumbnail (benchmark::State& state, juce::File longSample)
{
    for (auto _ : state)
    {
        auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        WaveformDisplay view (root);
        view.setBounds (0, 0, 583, 229);
        // The clock starts after the view is built and sized, so only loading counts.
        const auto start = std::chrono::steady_clock::now();
        view.loadFile (longSample.getFullPathName());
        // The thumbnail is built on its own thread and reported through the message loop.
        while (! view.isThumbnailComplete())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        state.counters["sample_seconds"] = view.getThumbnailSeconds();
    }
}

void waveformPaint (benchmark::State& state, juce::File longSample)
{
    auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    WaveformDisplay view (root);
    view.setBounds (0, 0, 583, 229);
    view.loadFile (longSample.getFullPathName());
    // Painting is timed only with a complete thumbnail, otherwise early iterations would draw less
    // than later ones.
    while (! view.isThumbnailComplete())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    // Trims both ends, so the painted view has a range narrower than the whole sample.
    view.setRange (10.0f, 90.0f);
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
}
} // namespace

void registerWaveformDisplayBenchmarks (const juce::File& longSample)
{
    // Manual time makes the benchmark report what SetIterationTime was given, leaving out the
    // view's construction.
    benchmark::RegisterBenchmark ("waveform/thumbnail_583x229", waveformThumbnail, longSample)
        ->Iterations (1)
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("waveform/paint_583x229", waveformPaint, longSample)->Unit (benchmark::kMillisecond);
}
