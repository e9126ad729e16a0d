/*
 * Paints components or drawing routines into ARGB images in memory, then answers questions about
 * their pixels. The painting functions start from an image filled with the background, and the
 * area probes clip to the image first, so an area reaching outside is judged by its inner part.
 * Colours are compared either within a tolerance or as exact ARGB words.
 */
#include "ImageProbes.h"

#include <cstdlib>

juce::Image blankImage (int width, int height, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    return image;
}

juce::Image render (juce::Component& component, juce::Colour background)
{
    // A component not yet given a size would make an invalid image, hence the minimum of one pixel
    // each way.
    auto image = blankImage (juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), background);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint, juce::Colour background)
{
    auto image = blankImage (width, height, background);
    juce::Graphics g (image);
    paint (g);
    return image;
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

juce::uint32 pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

bool closeTo (juce::Colour a, juce::Colour b, int tolerance)
{
    // The channels are bytes promoted to int before the subtraction, so 10 - 12 gives -2 and not
    // 254.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

bool areaContains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (closeTo (image.getPixelAt (x, y), colour, tolerance))
                return true;
        }
    return false;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& matches)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    // Pixels of a that lie outside b read as transparent black there, so they count as differing
    // unless a is transparent too.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += pixelAt (a, x, y) != pixelAt (b, x, y) ? 1 : 0;
    return differing;
}

std::string hex (juce::Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}
