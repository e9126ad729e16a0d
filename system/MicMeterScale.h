#pragma once

#include <juce_graphics/juce_graphics.h>

// The mic meter of the gain set-up window: the device's raw level in dB, whether it clips, and
// how much of the 238-pixel scale stays covered, so that the lit part is whole 10-pixel segments.
class MicMeterScale
{
public:
    static constexpr int width = 238;
    static constexpr int maskHeight = 13;
    static constexpr float bottomDecibels = -30.0f;
    static constexpr float clippingDecibels = -0.9f;

    struct Reading
    {
        bool clipping = false;
        int coveredPixels = width;
    };

    // 20 log10 (raw / 4096) in single precision; minus infinity for 0.
    static float decibels (int rawLevel);
    static Reading read (int rawLevel);
    static Reading readDecibels (float decibels);

    // A transparent width x maskHeight picture whose right coveredPixels columns are the
    // meter panel's colour.
    static juce::Image mask (int coveredPixels);
};
