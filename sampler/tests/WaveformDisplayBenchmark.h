#pragma once

#include <juce_core/juce_core.h>

// Registers how long the waveform view takes to build the thumbnail of a long sample and to
// paint itself at its size on the sampler page. The file must outlive the benchmark run.
void registerWaveformDisplayBenchmarks (const juce::File& longSample);
