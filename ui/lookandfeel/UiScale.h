#pragma once

// The interface scale: 1.0 until the main content component is first laid out,
// then max (1, display height / 1080). Written by the main content component only;
// every look and widget sizes itself through the two helpers below.
extern float uiScale;

// The interface scale for a display of the given height in pixels.
float uiScaleForDisplayHeight (int displayHeight) noexcept;

// n × scale rounded to the nearest pixel (ties to even).
int scaledLength (float n, float scale) noexcept;
inline int scaledLength (float n) noexcept
{
    return scaledLength (n, uiScale);
}

// n points × scale as a pixel font height, rounded to the nearest pixel.
float scaledPointSize (float n, float scale) noexcept;
inline float scaledPointSize (float n) noexcept
{
    return scaledPointSize (n, uiScale);
}
