/*
 * Converts between trim percentages and marker pixels on a strip, in both directions.
 */
#include "MarkerGeometry.h"

#include "ui/lookandfeel/UiScale.h"

#include <juce_core/juce_core.h>

#include <cmath>

int MarkerGeometry::markerWidth() const noexcept
{
    return scaledLength (24.0f, scale);
}

int MarkerGeometry::travel() const noexcept
{
    return stripWidth - scaledLength (48.0f, scale);
}

int MarkerGeometry::startLeft (float startPercent) const noexcept
{
    return (int) std::lround ((float) travel() * startPercent / 100.0f);
}

// With a travel of 400 and a marker of 24 pixels, 50 percent gives 200 + 24 = 224, and
// endPercentAt turns 224 back into 50.
int MarkerGeometry::endLeft (float endPercent) const noexcept
{
    return (int) std::lround ((float) travel() * endPercent / 100.0f) + markerWidth();
}

float MarkerGeometry::startPercentAt (int left) const noexcept
{
    if (travel() <= 0)
        return 0.0f;
    return juce::jlimit (0.0f, 100.0f, (float) left / (float) travel() * 100.0f);
}

float MarkerGeometry::endPercentAt (int left) const noexcept
{
    // Without travel there is nothing to divide by, so the end counts as untrimmed.
    if (travel() <= 0)
        return 100.0f;
    return juce::jlimit (0.0f, 100.0f, (float) (left - markerWidth()) / (float) travel() * 100.0f);
}
