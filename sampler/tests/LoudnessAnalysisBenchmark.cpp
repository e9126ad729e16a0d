// What the two-pass analysis of a long sample costs through the application's analysis, beside
// one bare libebur128 pass over the same samples, and how far the loudness library is off the
// EBU Tech 3341 cases (counters of rows that are not about time), then the waveform view's
// figures. Decides nothing.
#include "sampler/LoudnessAnalysis.h"

#include "SampleFiles.h"
#include "WaveformDisplayBenchmark.h"
#include "standins/loudness/testing/Tech3341Signals.h"

#include <ebur128.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double benchmarkRate = 48000.0;
constexpr double benchmarkSeconds = 600.0;

// One stretch of 600 s at -23 dBFS, which is 28,800,000 samples per channel at 48 kHz. Both
// benchmarks take their audio from here, so their times compare the same work.
tech3341::Signal tenMinutes()
{
    return { "10 minutes", 1000.0, 0, 0.0, { { -23.0, benchmarkSeconds } }, 0.0, 0.0, 0.0 };
}

// Set in main before the benchmarks run, because a function registered with BENCHMARK gets no
// argument beyond its state.
juce::File analysedFile;

// realtime is seconds of audio analysed per second.
void applicationAnalysis (benchmark::State& state)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (auto _ : state)
    {
        // Built anew in each iteration, so the measured time covers opening and reading the file
        // as well as measuring it.
        LoudnessAnalysis analysis (analysedFile.getFullPathName(), formats, (float) benchmarkRate);
        if (analysis.run ([] { return false; }, [] (double) {}) != LoudnessAnalysis::Outcome::measured)
        {
            state.SkipWithError ("the analysis failed");
            break;
        }
        state.counters["gain"] = analysis.getGain();
    }
    // An invariant rate is multiplied by the iterations and divided by the elapsed time: 600 s of
    // audio analysed in 2 s per iteration shows as 300.
    state.counters["realtime"] = benchmark::Counter (benchmarkSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel ("two passes through LoudnessAnalysis");
}

// Renders the signal into memory before the timed loop, so the figure holds the library's work
// without file reading, which applicationAnalysis does pay for.
void bareLibrary (benchmark::State& state)
{
    const auto signal = tenMinutes();
    const auto total = tech3341::lengthInSamples (signal, benchmarkRate);
    // At four bytes a float, left and right take about 115 MB apiece and the interleaved copy
    // about 230 MB.
    std::vector<float> left ((size_t) total), right ((size_t) total), frames ((size_t) total * 2);
    tech3341::render (signal, benchmarkRate, 0, (int) total, left.data(), right.data());
    // The library takes interleaved frames: left sample i goes to index 2i and right sample i to
    // 2i + 1.
    for (int64_t i = 0; i < total; ++i)
    {
        frames[(size_t) i * 2] = left[(size_t) i];
        frames[(size_t) i * 2 + 1] = right[(size_t) i];
    }
    for (auto _ : state)
    {
        // Integrated loudness and true peak are both switched on at creation. The state
        // accumulates what it is fed, so another iteration needs a new one.
        auto* meter = ebur128_init (2, (unsigned long) benchmarkRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        ebur128_add_frames_float (meter, frames.data(), (size_t) total);
        double loudness = 0.0;
        ebur128_loudness_global (meter, &loudness);
        ebur128_destroy (&meter);
        state.counters["LUFS"] = loudness;
    }
    state.counters["realtime"] = benchmark::Counter (benchmarkSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel ("one libebur128 pass");
}

// How far the loudness library is off one EBU Tech 3341 case: error in LU, or in dB of true peak.
void tech3341Error (benchmark::State& state, const tech3341::Signal& signal, double rate, bool truePeak)
{
    double error = 0.0;
    for (auto _ : state)
    {
        auto* processor = CreateOWLoudnessProc();
        const auto measurement = tech3341::measure (*processor, signal, rate);
        DestroyOWLoudnessProc (processor);
        // Positive when the library reads above the expected value, negative when it reads below.
        error = truePeak ? measurement.result.truePeak - signal.expected
                         : measurement.result.integratedLoudness - signal.expected;
    }
    state.counters[truePeak ? "error_dBTP" : "error_LU"] = error;
}

// Registers at run time, since the cases come from functions rather than from fixed names. Signal
// and rate are handed over as copies, because the benchmarks run after this function has returned.
void registerTech3341Cases()
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        const auto suffix = "/" + std::to_string ((int) rate) + "Hz";
        for (const auto& signal : tech3341::loudnessCases())
            benchmark::RegisterBenchmark (("tech3341/" + signal.name + suffix).c_str(), tech3341Error, signal, rate,
                                          false)
                ->Iterations (1)
                ->Unit (benchmark::kMillisecond);
        for (const auto& signal : tech3341::truePeakCases())
            benchmark::RegisterBenchmark (("tech3341/" + signal.name + suffix).c_str(), tech3341Error, signal, rate,
                                          true)
                ->Iterations (1)
                ->Unit (benchmark::kMillisecond);
    }
}
} // namespace

// Wall-clock time, so that the realtime rate relates to elapsed seconds and not to the processor
// time of the main thread.
BENCHMARK (applicationAnalysis)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (bareLibrary)->UseRealTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    // The random part of the name keeps two runs at the same time from writing to one file.
    analysedFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("ravix-benchmark-" + juce::Uuid().toString() + ".wav");
    const auto signal = tenMinutes();
    if (! writeStereoWav (analysedFile, benchmarkRate, tech3341::lengthInSamples (signal, benchmarkRate),
                          [&] (int64_t first, int count, float* left, float* right) {
        tech3341::render (signal, benchmarkRate, first, count, left, right);
        }))
    {
        std::printf ("cannot write %s\n", analysedFile.getFullPathName().toRawUTF8());
        return 1;
    }
    // Registration has to come before RunSpecifiedBenchmarks, and the file has to stay until that
    // call returns.
    registerTech3341Cases();
    registerWaveformDisplayBenchmarks (analysedFile);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    analysedFile.deleteFile();
    return 0;
}
