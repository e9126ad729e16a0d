// What the two-pass analysis of a long sample costs through the application's analysis, beside
// one bare libebur128 pass over the same samples, and how far the loudness library is off the
// EBU Tech 3341 cases, then the waveform view's and the playback engine's figures. Prints
// figures; decides nothing.
#include "sampler/LoudnessAnalysis.h"

#include "PlaybackEngineBenchmark.h"
#include "SampleFiles.h"
#include "WaveformDisplayBenchmark.h"
#include "standins/loudness/testing/Tech3341Signals.h"

#include <ebur128.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr double benchmarkRate = 48000.0;
constexpr double benchmarkSeconds = 600.0;

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

tech3341::Signal tenMinutes()
{
    return { "10 minutes", 1000.0, 0, 0.0, { { -23.0, benchmarkSeconds } }, 0.0, 0.0, 0.0 };
}

void benchmarkApplicationAnalysis (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    LoudnessAnalysis analysis (file.getFullPathName(), formats, (float) benchmarkRate);
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = analysis.run ([] { return false; }, [] (double) {});
    const double seconds = secondsSince (start);
    std::printf ("two-pass analysis through LoudnessAnalysis: %.2f s, %.0f x realtime (gain %.4f, %s)\n", seconds,
                 benchmarkSeconds / seconds, analysis.getGain(),
                 outcome == LoudnessAnalysis::Outcome::measured ? "measured" : "FAILED");
}

void benchmarkBareLibrary()
{
    const auto signal = tenMinutes();
    const auto total = tech3341::lengthInSamples (signal, benchmarkRate);
    std::vector<float> left ((size_t) total), right ((size_t) total), frames ((size_t) total * 2);
    tech3341::render (signal, benchmarkRate, 0, (int) total, left.data(), right.data());
    for (int64_t i = 0; i < total; ++i)
    {
        frames[(size_t) i * 2] = left[(size_t) i];
        frames[(size_t) i * 2 + 1] = right[(size_t) i];
    }
    const auto start = std::chrono::steady_clock::now();
    auto* state = ebur128_init (2, (unsigned long) benchmarkRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float (state, frames.data(), (size_t) total);
    double loudness = 0.0;
    ebur128_loudness_global (state, &loudness);
    ebur128_destroy (&state);
    const double seconds = secondsSince (start);
    std::printf ("one bare libebur128 pass: %.2f s, %.0f x realtime (%.2f LUFS)\n", seconds, benchmarkSeconds / seconds,
                 loudness);
}

void printTech3341Errors()
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        std::printf ("EBU Tech 3341 at %.1f kHz:\n", rate / 1000.0);
        for (const auto& signal : tech3341::loudnessCases())
        {
            auto* processor = CreateOWLoudnessProc();
            const auto measurement = tech3341::measure (*processor, signal, rate);
            DestroyOWLoudnessProc (processor);
            std::printf ("  %s: %+.3f LU\n", signal.name.c_str(),
                         measurement.result.integratedLoudness - signal.expected);
        }
        for (const auto& signal : tech3341::truePeakCases())
        {
            auto* processor = CreateOWLoudnessProc();
            const auto measurement = tech3341::measure (*processor, signal, rate);
            DestroyOWLoudnessProc (processor);
            std::printf ("  %s: %+.3f dB true peak\n", signal.name.c_str(),
                         measurement.result.truePeak - signal.expected);
        }
    }
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ravix-benchmark-" + juce::Uuid().toString() + ".wav");
    const auto signal = tenMinutes();
    if (! writeStereoWav (file, benchmarkRate, tech3341::lengthInSamples (signal, benchmarkRate),
                          [&] (int64_t first, int count, float* left, float* right) {
        tech3341::render (signal, benchmarkRate, first, count, left, right);
        }))
    {
        std::printf ("cannot write %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    benchmarkApplicationAnalysis (file);
    benchmarkWaveformDisplay (file);
    file.deleteFile();
    benchmarkBareLibrary();
    printTech3341Errors();
    benchmarkPlaybackEngine();
    return 0;
}
