/*
 * Computes the sizes, outline and base-line rectangles for tabs at the top; drawing is left to the
 * caller. The base lines are placed by the front tab's index times a common step, so they fit only
 * while the tabs share one width.
 */
#include "TabBarGeometry.h"

#include "UiScale.h"

namespace TabBarGeometry
{
int tabWidth (float scale)
{
    return scaledLength (156.0f, scale);
}

float outlineThickness (float scale)
{
    return (float) scaledLength (2.0f, scale);
}

juce::Path frontTabOutline (int wInt, int hInt, bool isFirstTab, float scale)
{
    const float w = (float) wInt, h = (float) hInt;
    const float a4 = (float) scaledLength (4.0f, scale);
    const float a8 = (float) scaledLength (8.0f, scale);
    const float a12 = (float) scaledLength (12.0f, scale);
    const float a16 = (float) scaledLength (16.0f, scale);
    const float r = a8 / 2.0f;
    const float pi = juce::MathConstants<float>::pi;

    // Angles run clockwise from twelve o'clock, and each arc is joined to the current point. The
    // path stays open at the bottom.
    juce::Path path;
    path.startNewSubPath (0.0f, h);

    if (isFirstTab)
    {
        path.lineTo (0.0f, a4);
        path.addCentredArc (r, r, r, r, 0.0f, -pi / 2.0f, 0.0f);
    }
    else
    {
        // With lengths 4, 8, 12 and 16 the foot curves from (4, h) to (8, h - 4), the side rises
        // to (8, 4) and the corner ends at (12, 0).
        path.lineTo (a4, h);
        path.addCentredArc (r, h - r, r, r, 0.0f, -pi, -1.5f * pi);
        path.lineTo (a8, a4);
        path.addCentredArc (a8 + r, r, r, r, 0.0f, -pi / 2.0f, 0.0f);
    }

    path.lineTo (w - a12, 0.0f);
    path.addCentredArc (w - a16 + r, r, r, r, 0.0f, 0.0f, pi / 2.0f);
    path.lineTo (w - a8, h - a4);
    path.addCentredArc (w - r, h - r, r, r, 0.0f, -pi / 2.0f, -pi);
    path.lineTo (w, h);
    return path;
}

juce::Rectangle<float> captionArea (juce::Rectangle<float> textArea, bool isFirstTab, float scale)
{
    if (isFirstTab)
        textArea.setWidth (textArea.getWidth() - (float) (scaledLength (16.0f, scale) / 2));

    return textArea;
}

juce::Rectangle<int> iconArea (juce::Rectangle<float> area, float scale)
{
    return { (int) area.getX(), (int) (area.getY() + (float) scaledLength (10.0f, scale)), (int) area.getWidth(),
             scaledLength (20.0f, scale) };
}

juce::Rectangle<int> baseLineRight (int frontIndex, float tw, int w, int h, float scale)
{
    const int a1 = scaledLength (1.0f, scale);
    // Tab 1 with a step of 140 gives 288, the x of the outline's right side on a tab 156 wide. The
    // width can run past the bar's edge, where it is clipped.
    return { (int) ((float) (frontIndex + 1) * tw + 8.0f), h - a1, (int) ((float) w - (float) frontIndex * tw), a1 };
}

juce::Rectangle<int> baseLineLeft (int frontIndex, float tw, int h, float scale)
{
    const int a1 = scaledLength (1.0f, scale);
    // Index 0 gives zero width: nothing lies left of the first tab.
    return { 0, h - a1, (int) ((float) frontIndex * tw), a1 };
}
} // namespace TabBarGeometry
