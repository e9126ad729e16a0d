/*
 * Computes where menu items, combo boxes, scroll-bar thumbs and tooltips put their parts, as
 * integer or float shapes the looks then paint. The functions hold no state and do not depend on
 * one another.
 */
#include "MenuLookGeometry.h"

namespace MenuLookGeometry
{
juce::Rectangle<int> menuItemTextArea (juce::Rectangle<int> area)
{
    // Widths and heights below 10 clamp to zero, so a tiny item gives an empty area and not a
    // negative one.
    return { area.getX() + 5, area.getY() + 5, juce::jmax (0, area.getWidth() - 10),
             juce::jmax (0, area.getHeight() - 10) };
}

juce::Rectangle<float> menuSeparatorLine (juce::Rectangle<int> area)
{
    return { (float) (area.getX() + 5), (float) ((area.getY() + 6) / 2), (float) juce::jmax (0, area.getWidth() - 10),
             0.5f };
}

Triangle comboArrow (int width, int height)
{
    // Each measure is cut to whole pixels before the corners are built. A 100 by 20 box gives x0
    // 90, y0 8, aw 6 and ah 4, so the corners are (90, 8), (96, 8) and (93, 12).
    const int x0 = (int) ((float) width - (float) height * 0.5f);
    const int y0 = (int) ((float) height * 0.4f);
    const int aw = (int) ((float) height * 0.3f);
    const int ah = (int) ((float) height * 0.2f);

    return { { (float) x0, (float) y0 },
             { (float) (x0 + aw), (float) y0 },
             { (float) x0 + (float) aw / 2.0f, (float) (y0 + ah) } };
}

juce::Rectangle<int> comboTextArea (int boxWidth, int boxHeight)
{
    // Half the box height is taken off the width to leave room for the arrow.
    return { 1, 1, (int) ((float) boxWidth - (float) boxHeight * 0.5f), boxHeight - 2 };
}

juce::Rectangle<int> scrollbarThumb (int x, int y, int width, int height, bool isVertical, int thumbStart,
                                     int thumbSize)
{
    const auto thumb = isVertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                  : juce::Rectangle<int> (thumbStart, y, thumbSize, height);
    return thumb.reduced (1);
}

juce::Rectangle<int> tooltipBounds (int w, int h, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    const int centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const int centreY = parentArea.getY() + parentArea.getHeight() / 2;
    // Right of the centre the tooltip opens to the left of the point, otherwise to the right. With
    // a parent 800 wide at 0 and a tooltip 100 wide, a point at x 700 gives 700 - 112 = 588.
    const int x = screenPos.x > centreX ? screenPos.x - (w + 12) : screenPos.x + 24;
    const int y = screenPos.y > centreY ? screenPos.y - (h + 6) : screenPos.y + 6;

    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}
} // namespace MenuLookGeometry
