/*
 * Copies a rectangle of the desktop into an RGB image through GDI: a blit from the screen's device
 * context into a 32-bit bitmap, then a copy pixel by pixel. An empty area, a bitmap that cannot be
 * made or a failed blit gives a null image.
 */
#include "ScreenCapture.h"

#include <windows.h>

juce::Image ScreenCapture::capture (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return {};
    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = area.getWidth();
    // The negative height makes the bitmap top-down, so row 0 in memory is the top row of the
    // area.
    info.bmiHeader.biHeight = -area.getHeight();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image image;
    if (bitmap != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);
        if (BitBlt (memory, 0, 0, area.getWidth(), area.getHeight(), screen, area.getX(), area.getY(), SRCCOPY))
        {
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const uint8_t*> (bits);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    // Rows of 32-bit pixels need no padding: with a width of 100, pixel (3, 2)
                    // starts at byte 812. The bytes lie in the order blue, green, red.
                    const auto* p = source + ((size_t) y * (size_t) area.getWidth() + (size_t) x) * 4;
                    pixels.setPixelColour (x, y, juce::Colour (p[2], p[1], p[0]));
                }
        }
        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}
