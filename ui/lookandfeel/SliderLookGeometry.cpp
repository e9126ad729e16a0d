/*
 * Turns slider area, value position and thumb size into rectangles for the painters; it draws
 * nothing and keeps no state. The track covers and fills fit a slider area inset by the thumb
 * radius plus one, as SliderPainter::settingsLayout makes it.
 */
#include "SliderLookGeometry.h"

#include "UiScale.h"

namespace SliderLookGeometry
{
int settingsThumbRadius (float scale)
{
    return scaledLength (16.0f, scale);
}

int faderThumbRadius (bool isVertical, int componentWidth, int componentHeight)
{
    if (isVertical)
        return (int) ((float) componentWidth * 0.6f);

    // A 100 by 10 slider gives min (7, 5, 50) + 2 = 7.
    return juce::jmin (7, componentHeight / 2, componentWidth / 2) + 2;
}

juce::Rectangle<int> faderCapArea (int x, int width, float sliderPos, int thumbRadius)
{
    const int c = thumbRadius - 2;
    return { x + width / 2 - c / 2, (int) sliderPos - c, c, 2 * c };
}

juce::Rectangle<int> verticalThumb (int x, int width, float sliderPos, int diameter)
{
    // Halving rounds down, so a diameter of 17 reaches 8 pixels above the value and 9 below.
    return { x + width / 2 - diameter / 2, (int) sliderPos - diameter / 2, diameter, diameter };
}

juce::Rectangle<int> horizontalThumb (int y, int height, float sliderPos, int diameter)
{
    return { (int) sliderPos - diameter / 2, y + height / 2 - diameter / 2, diameter, diameter };
}

juce::Rectangle<int> thumbAboveValue (int x, int width, float sliderPos, int diameter)
{
    return { x + width / 2 - diameter / 2, (int) sliderPos - diameter, diameter, diameter };
}

Track verticalTrack (int x, int y, int width, int height, float sliderPos, int thumbRadius)
{
    const float t = (float) (thumbRadius + 1);
    const float cx = (float) x + (float) width * 0.5f;
    // With radius 16, t is 17; at y = 17 and sliderPos 100 the cover runs from 8.5 to 91.5, the
    // top of a thumb centred on 100.
    return { { cx - 1.0f, (float) y - 0.4f * t, 2.0f, (float) height },
             { cx - 2.0f, (float) y - 0.5f * t, 4.0f, sliderPos - t } };
}

Track horizontalTrack (int x, int y, int width, int height, float sliderPos, int thumbRadius)
{
    const float t = (float) (thumbRadius + 1);
    const float cy = (float) y + (float) height * 0.5f;
    // At x = 17 the same numbers give a fill 83 wide that ends at 100, under the thumb's centre.
    return { { (float) x, cy - 2.0f, (float) width, 4.0f }, { (float) x, cy - 1.0f, sliderPos - t, 2.0f } };
}

juce::Rectangle<int> valueStrip (int componentWidth, int componentHeight, int textBoxHeight)
{
    return { 0, componentHeight - textBoxHeight, componentWidth, textBoxHeight };
}

juce::Rectangle<int> sliderField (int componentWidth, int componentHeight, int textBoxHeight)
{
    return { 0, 0, componentWidth, componentHeight - textBoxHeight };
}
} // namespace SliderLookGeometry
