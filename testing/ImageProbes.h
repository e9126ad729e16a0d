#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// What components and looks draw, painted into images and probed pixel by pixel.

juce::Image blankImage (int width, int height, juce::Colour background = juce::Colours::transparentBlack);

// The component with its children painted into an image of its size (at least 1 x 1), as
// the screen shows it.
juce::Image render (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack);

// A drawing routine run into an image of the given size.
juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  juce::Colour background = juce::Colours::transparentBlack);

juce::Colour pixel (const juce::Image& image, int x, int y);

// The pixel as one ARGB word, for exact comparisons.
juce::uint32 pixelAt (const juce::Image& image, int x, int y);

// Colours match within a rounding step per channel (images store premultiplied values).
bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 2);

// True when some pixel of the area has the colour (within a small tolerance).
bool areaContains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2);

// How many pixels of the area match.
int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                 const std::function<bool (juce::Colour)>& matches);

// How many pixels differ between two images of the same size (compared over the first's bounds).
int differingPixels (const juce::Image& a, const juce::Image& b);

// ARGB hex, so a failing probe prints something readable.
std::string hex (juce::Colour colour);

#define EXPECT_PIXEL(image, x, y, colour)               \
    EXPECT_TRUE (closeTo (pixel (image, x, y), colour)) \
        << hex (pixel (image, x, y)) << " at " << (x) << "," << (y) << ", expected " << hex (colour)
