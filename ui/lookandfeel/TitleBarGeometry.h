#pragma once

#include <juce_graphics/juce_graphics.h>

// Placement of the window title bars' contents and buttons.
namespace TitleBarGeometry
{
struct TitlePlacement
{
    int textX, textW;
};

// Where the title (with its icon) goes within the title space.
TitlePlacement titlePlacement (int w, int titleSpaceX, int titleSpaceW, int textW, int iconW, bool drawTitleTextOnLeft);

struct IconSize
{
    int iconW, iconH;
};

// Size of the window icon beside a title drawn at fontHeight; 0 without an icon.
IconSize iconSize (float fontHeight, const juce::Image* icon);

// The product logo, centred on the window and lowered while maximised.
juce::Rectangle<float> logoArea (int windowWidth, int titleBarHeight, bool maximised);

// The square a title-bar button draws its symbol in.
juce::Rectangle<float> buttonSymbolArea (int width, int height);

// How the main window's buttons sit while it is maximised.
constexpr int maximisedHeightLoss = 7;
juce::AffineTransform maximisedButtonTransform (const juce::AffineTransform& base);
} // namespace TitleBarGeometry
