#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry of the link, routing, drawable, toggle and submix button looks.
namespace ButtonLookGeometry
{
// A caption of width textWidth centred in a W × H button, 2 pixels right of centre.
juce::Rectangle<int> centredCaptionArea (int width, int height, int textWidth, float fontHeight);

// A button outline with rounded corners only on the sides without a neighbour.
juce::Path connectedOutline (juce::Rectangle<float> bounds, float cornerSize, bool connectedLeft, bool connectedRight);

// The tick circle of a routing cell.
juce::Rectangle<float> routingTickCircle (int width, int height);

// Where the tick shape sits inside the tick circle (x, y, w, h).
juce::Rectangle<float> routingTickShapeArea (juce::Rectangle<float> circle);

// The text band at the bottom of an icon button; empty when the font has no height.
juce::Rectangle<int> drawableTextBand (int width, int height, float scale);

enum class ToggleStyle
{
    alternate, // box left, caption after it
    leftAlternate, // caption left, box flush right
    analytics // box left, caption centred with it
};

juce::Rectangle<int> toggleBoxArea (ToggleStyle style, int width, int height);
juce::Rectangle<int> toggleCaptionArea (ToggleStyle style, int width, int height, int textWidth, float scale);
float toggleFontHeight (ToggleStyle style, float scale);
float toggleKerning (ToggleStyle style);
juce::Colour toggleCaptionColour (ToggleStyle style);
} // namespace ButtonLookGeometry
