#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Sizes, positions and colours of the main look's drawings, kept apart from the
// painting so they can be checked on their own.
namespace MainLookGeometry
{
// Area of a text button's caption; empty when the indents leave no width.
juce::Rectangle<int> textButtonTextArea (int width, int height, float fontHeight, bool connectedLeft,
                                         bool connectedRight);

// A text button's face: saturation by focus, half alpha when disabled,
// brighter by 0.4 when highlighted or down.
juce::Colour textButtonFaceColour (juce::Colour background, bool focused, bool enabled, bool highlightedOrDown);

// A button's caption colour with half alpha when disabled.
juce::Colour buttonTextColour (juce::Colour colour, bool enabled);

std::vector<int> alertButtonWidths (int numButtons);

constexpr int alertButtonHeight = 30;
constexpr int alertWindowGrowth = 50;

// Side of the alert icon's square.
int alertIconSize (int windowHeight, int textAreaHeight, bool crowded);

// The icon's square, pushed a tenth of its size past the top-left corner.
juce::Rectangle<float> alertIconArea (int iconSize);

// Where the alert message is laid out.
juce::Rectangle<int> alertTextArea (int iconSpace, int windowWidth, int windowHeight);

struct SpinnerArc
{
    float startDegrees, endDegrees, rotationRadians;
};

// The arc of the spinning progress indicator at a millisecond count.
SpinnerArc spinnerArc (juce::uint32 milliseconds);

// Width of the filled part of a determinate progress bar.
float barProgressWidth (double progress, int width);

// Distance between the stripes of an indeterminate bar and their current offset.
int stripeSpacing (int height);
int stripeOffset (juce::uint32 milliseconds, int height);

struct ResizerBarShapes
{
    juce::Line<float> centreLine;
    juce::Rectangle<float> grip;
    juce::Line<float> ridge1, ridge2;
};

ResizerBarShapes resizerBar (int w, int h, bool isVerticalBar);
} // namespace MainLookGeometry
