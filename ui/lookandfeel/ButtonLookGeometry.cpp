/*
 * Computes where the parts of a button go, from its size, text width and scale alone; nothing is
 * stored or drawn. The toggle functions belong together: a painter has to pass the same style and
 * size to each, since the caption areas leave room for a square box as wide as the button is high.
 */
#include "ButtonLookGeometry.h"

#include "LookColours.h"
#include "UiScale.h"

namespace ButtonLookGeometry
{
juce::Rectangle<int> centredCaptionArea (int width, int height, int textWidth, float fontHeight)
{
    // Halves are cut to whole pixels before they are subtracted: width 100 and text 41 give x = 50
    // - 20 + 2 = 32. Height 30 and font height 14 give y = 15 - 7 - 1 = 7.
    return { width / 2 - textWidth / 2 + 2, (int) ((float) (height / 2) - fontHeight * 0.5f - 1.0f), textWidth,
             (int) fontHeight };
}

juce::Path connectedOutline (juce::Rectangle<float> bounds, float cornerSize, bool connectedLeft, bool connectedRight)
{
    juce::Path path;
    path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                              cornerSize, ! connectedLeft, ! connectedRight, ! connectedLeft, ! connectedRight);
    return path;
}

juce::Rectangle<float> routingTickCircle (int width, int height)
{
    float size = (float) width / 6.0f;

    if (size > (float) height)
        size = (float) height / 6.0f;

    return { ((float) width - size) / 2.0f, ((float) height - size) / 2.0f, size, size };
}

juce::Rectangle<float> routingTickShapeArea (juce::Rectangle<float> c)
{
    // Nine and seven sixteenths of the circle: a circle of 16 holds a shape of 9 by 7, inset by
    // 3.5 and 4.5.
    const float w = c.getWidth() * 0.5625f;
    const float h = c.getHeight() * 0.4375f;
    return { c.getX() + c.getWidth() / 2.0f - w / 2.0f, c.getY() + c.getHeight() / 2.0f - h / 2.0f, w, h };
}

juce::Rectangle<int> drawableTextBand (int width, int height, float scale)
{
    if (scaledPointSize (14.0f, scale) <= 0.0f)
        return {};

    const int band = scaledLength (40.0f, scale);
    return { 0, height - band, width, band };
}

juce::Rectangle<int> toggleBoxArea (ToggleStyle style, int width, int height)
{
    if (style == ToggleStyle::leftAlternate)
        return { width - height, 0, height, height };

    return { 0, 0, height, height };
}

juce::Rectangle<int> toggleCaptionArea (ToggleStyle style, int width, int height, int textWidth, float scale)
{
    switch (style)
    {
        // A caption wider than the room beside the box gets only that room, where it is fitted
        // (narrowed, then shortened) instead of running past the button's edge.
        case ToggleStyle::alternate:
            // With width 100 and height 20 the room is 72: a text of 50 keeps its 50, one of 90
            // gets 72. Negative room gives 0.
            return { height + 8, 0, juce::jlimit (0, textWidth, width - height - 8), height };

        case ToggleStyle::leftAlternate:
            return { 0, 0, width - height - 4, height };

        case ToggleStyle::analytics:
        default:
        {
            const int gap = scaledLength (16.0f, scale);
            const int total = textWidth + gap + height;
            // Too wide to centre, so the caption starts right after the gap and takes what is
            // left. Width 100, height 20, gap 16 and text 80 need 116, which gives x = 36 and
            // width 64.
            if (total > width)
                return { height + gap, 0, juce::jmax (0, width - height - gap), height };
            return { (int) ((float) (width - total) * 0.5f + (float) height + 16.0f), 0, textWidth, height };
        }
    }
}

float toggleFontHeight (ToggleStyle style, float scale)
{
    switch (style)
    {
        case ToggleStyle::alternate:
            // This height is fixed, while the other styles follow the scale.
            return 11.0f;
        case ToggleStyle::leftAlternate:
            return scaledPointSize (10.0f, scale);
        case ToggleStyle::analytics:
        default:
            return scaledPointSize (11.0f, scale);
    }
}

float toggleKerning (ToggleStyle style)
{
    return style == ToggleStyle::analytics ? 0.05f : 0.0f;
}

juce::Colour toggleCaptionColour (ToggleStyle style)
{
    return style == ToggleStyle::analytics ? LookColours::greyText : LookColours::lightText;
}
} // namespace ButtonLookGeometry
