#pragma once

#include <juce_core/juce_core.h>

// Prints how long the waveform view takes to build the thumbnail of a long sample and to paint
// itself at its size on the sampler page.
void benchmarkWaveformDisplay (const juce::File& longSample);
