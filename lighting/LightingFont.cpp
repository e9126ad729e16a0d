/*
 * Limits the size after scaling, so the bounds hold for the final height.
 */
#include "LightingFont.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

juce::Font fontWithScaledHeight (float pointSize, float extraKerning)
{
    return fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (pointSize)), extraKerning);
}
