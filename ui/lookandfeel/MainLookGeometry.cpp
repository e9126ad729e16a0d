/*
 * Computes the main look's sizes, colours and animation positions as pure functions of their
 * arguments. No state is kept between calls: the spinner and stripe functions derive their phase
 * from the millisecond count alone, so a repaint at any moment gives the right frame.
 */
#include "MainLookGeometry.h"

namespace MainLookGeometry
{
// A joined side gets a smaller indent. At 100 by 30 with font height 15, the corner size is 15 and
// a free side takes min(9, 2 + 7) = 9, while a joined side takes min(9, 2 + 3) = 5.
juce::Rectangle<int> textButtonTextArea (int width, int height, float fontHeight, bool connectedLeft,
                                         bool connectedRight)
{
    const int yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
    const int cornerSize = juce::jmin (width, height) / 2;
    const int textHeight = juce::roundToInt (fontHeight * 0.6f);
    const int leftIndent = juce::jmin (textHeight, 2 + cornerSize / (connectedLeft ? 4 : 2));
    const int rightIndent = juce::jmin (textHeight, 2 + cornerSize / (connectedRight ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;

    if (textWidth <= 0)
        return {};

    return { leftIndent, yIndent, textWidth, height - yIndent * 2 };
}

juce::Colour textButtonFaceColour (juce::Colour background, bool focused, bool enabled, bool highlightedOrDown)
{
    auto colour =
        background.withMultipliedSaturation (focused ? 1.3f : 0.9f).withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    return highlightedOrDown ? colour.brighter (0.4f) : colour;
}

juce::Colour buttonTextColour (juce::Colour colour, bool enabled)
{
    return colour.withMultipliedAlpha (enabled ? 1.0f : 0.5f);
}

std::vector<int> alertButtonWidths (int numButtons)
{
    // The clamp keeps a negative count from turning into a huge size_t; zero or less gives an
    // empty list.
    return std::vector<int> ((size_t) juce::jmax (0, numButtons), numButtons < 2 ? 120 : 90);
}

int alertIconSize (int windowHeight, int textAreaHeight, bool crowded)
{
    int size = juce::jmin (windowHeight + 20, 130);

    if (crowded)
        size = juce::jmin (size, textAreaHeight + 50);

    return size;
}

juce::Rectangle<float> alertIconArea (int iconSize)
{
    // Integer division drops the fraction, so an icon of 85 is shifted by -8.
    const float offset = (float) (-iconSize / 10);
    return { offset, offset, (float) iconSize, (float) iconSize };
}

juce::Rectangle<int> alertTextArea (int iconSpace, int windowWidth, int windowHeight)
{
    return { iconSpace, 40, windowWidth, windowHeight - alertButtonHeight - 20 };
}

SpinnerArc spinnerArc (juce::uint32 milliseconds)
{
    // One degree per 10 ms, so a full cycle lasts 3600 ms.
    const float rotation = (float) ((milliseconds / 10) % 360);
    const float n = rotation / 360.0f;
    float start = rotation;
    float end = rotation + 22.5f;

    // The arc stays 22.5 degrees long for the first quarter, grows to 337.5 in the second, then
    // shrinks back as its start catches up with its end. At 1350 ms, rotation is 135 and n is
    // 0.375, so the arc runs from 135 to 315.
    if (n >= 0.25f && n < 0.5f)
    {
        end = start + 22.5f + 315.0f * (4.0f * n - 1.0f);
    }
    else if (n >= 0.5f && n <= 1.0f)
    {
        end = start + 22.5f + 315.0f;
        start = end - 22.5f - 315.0f * (1.0f - (2.0f * n - 1.0f));
    }

    return { start, end, n * 2.25f * juce::MathConstants<float>::pi };
}

float barProgressWidth (double progress, int width)
{
    return (float) (progress * width);
}

int stripeSpacing (int height)
{
    return 2 * height;
}

int stripeOffset (juce::uint32 milliseconds, int height)
{
    const int spacing = stripeSpacing (height);
    // The offset moves a pixel every 15 ms and wraps at the spacing: height 20 repeats every 600
    // ms. The check avoids a modulo by zero when the height is zero.
    return spacing > 0 ? (int) ((milliseconds / 15) % (juce::uint32) spacing) : 0;
}

ResizerBarShapes resizerBar (int w, int h, bool isVerticalBar)
{
    const float cx = (float) w / 2.0f;
    const float cy = (float) h / 2.0f;

    // The grip is 20 long and centred along the bar, while the ridges sit at fixed distances of 5
    // and 7 from its edge, whatever its thickness.
    if (isVerticalBar)
        return { { cx, 0.0f, cx, (float) h },
                 { 2.0f, cy - 10.0f, (float) w - 4.0f, 20.0f },
                 { 5.0f, cy - 5.0f, 5.0f, cy + 5.0f },
                 { 7.0f, cy - 5.0f, 7.0f, cy + 5.0f } };

    return { { 0.0f, cy, (float) w, cy },
             { cx - 10.0f, 2.0f, 20.0f, (float) h - 4.0f },
             { cx - 5.0f, 5.0f, cx + 5.0f, 5.0f },
             { cx - 5.0f, 7.0f, cx + 5.0f, 7.0f } };
}
} // namespace MainLookGeometry
