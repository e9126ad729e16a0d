/*
 * Turns a display height into the interface scale, and lengths or point sizes into whole pixels.
 */
#include "UiScale.h"

#include <juce_core/juce_core.h>

float uiScale = 1.0f;

float uiScaleForDisplayHeight (int displayHeight) noexcept
{
    // Heights up to 1080 give 1; 1620 gives 1.5.
    return juce::jmax (1.0f, (float) displayHeight / 1080.0f);
}

int scaledLength (float n, float scale) noexcept
{
    return juce::roundToInt (n * scale);
}

float scaledPointSize (float n, float scale) noexcept
{
    // Points to pixels at 96 dpi.
    return (float) juce::roundToInt (n * scale * 1.3333334f);
}
