#pragma once

#include <juce_graphics/juce_graphics.h>

// The regular application font at a design size in points, scaled by the interface scale and
// limited to what the framework draws, with extra kerning.
juce::Font fontWithScaledHeight (float pointSize, float extraKerning);
