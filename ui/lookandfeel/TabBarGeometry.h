#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry of the icon tab bars (tabs at the top).
namespace TabBarGeometry
{
constexpr int tabOverlap = 16;

int tabWidth (float scale);

// The accent outline around the front tab, flaring into the base line.
juce::Path frontTabOutline (int w, int h, bool isFirstTab, float scale);

float outlineThickness (float scale);

// The caption area of a tab; the first tab gives up half an overlap on the right.
juce::Rectangle<float> captionArea (juce::Rectangle<float> textArea, bool isFirstTab, float scale);

// Where a tab's icon is drawn within its caption area.
juce::Rectangle<int> iconArea (juce::Rectangle<float> captionArea, float scale);

// The base line to the right of the front tab (index i, tab width tw).
juce::Rectangle<int> baseLineRight (int frontIndex, float tw, int w, int h, float scale);

// The fading base line to the left of the front tab.
juce::Rectangle<int> baseLineLeft (int frontIndex, float tw, int h, float scale);
} // namespace TabBarGeometry
