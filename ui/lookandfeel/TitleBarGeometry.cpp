/*
 * Turns window, font and icon sizes into title bar rectangles and offsets by plain arithmetic,
 * without drawing or keeping state.
 */
#include "TitleBarGeometry.h"

namespace TitleBarGeometry
{
TitlePlacement titlePlacement (int w, int titleSpaceX, int titleSpaceW, int textW, int iconW, bool drawTitleTextOnLeft)
{
    const int width = juce::jmin (titleSpaceW, textW + iconW);
    // Centres on the whole window rather than the title space, so the result may need pulling
    // back: w 400, space 50 to 250 and width 180 give 110, then 70.
    int x = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - width) / 2);

    if (x + width > titleSpaceX + titleSpaceW)
        x = titleSpaceX + titleSpaceW - width;

    return { x, width };
}

IconSize iconSize (float fontHeight, const juce::Image* icon)
{
    if (icon == nullptr || ! icon->isValid() || icon->getHeight() == 0)
        return { 0, 0 };

    const int iconH = (int) fontHeight;
    // Keeps the aspect ratio and adds 4 pixels to the width: 32 by 32 at height 15 gives 19 by 15.
    return { icon->getWidth() * iconH / icon->getHeight() + 4, iconH };
}

juce::Rectangle<float> logoArea (int windowWidth, int titleBarHeight, bool maximised)
{
    return { (float) (windowWidth - 120) / 2.0f, (float) (titleBarHeight - 22) / 2.0f + (maximised ? 3.0f : 0.0f),
             120.0f, 22.0f };
}

juce::Rectangle<float> buttonSymbolArea (int width, int height)
{
    const float side = (float) height;
    return juce::Rectangle<float> (side, side)
        .withCentre (juce::Rectangle<int> (width, height).toFloat().getCentre())
        .reduced (0.3f * side);
}

juce::AffineTransform maximisedButtonTransform (const juce::AffineTransform& base)
{
    return base.translated (-3.5f, 7.0f);
}
} // namespace TitleBarGeometry
