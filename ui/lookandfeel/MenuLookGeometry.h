#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry of the menu, combo-box, text-editor and tooltip looks.
namespace MenuLookGeometry
{
// The text area of a pop-up menu item, 5 pixels inside its area.
juce::Rectangle<int> menuItemTextArea (juce::Rectangle<int> area);

// The thin line a separator item draws.
juce::Rectangle<float> menuSeparatorLine (juce::Rectangle<int> area);

// The combo box's down arrow: three corners of a triangle.
struct Triangle
{
    juce::Point<float> a, b, c;
};
Triangle comboArrow (int width, int height);

juce::Rectangle<int> comboTextArea (int boxWidth, int boxHeight);

// The scroll-bar thumb of text editors.
juce::Rectangle<int> scrollbarThumb (int x, int y, int width, int height, bool isVertical, int thumbStart,
                                     int thumbSize);

// Where a tooltip of the given size opens: away from the nearer edge of the
// parent area, kept inside it.
juce::Rectangle<int> tooltipBounds (int w, int h, juce::Point<int> screenPos, juce::Rectangle<int> parentArea);
} // namespace MenuLookGeometry
