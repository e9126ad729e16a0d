#pragma once

#include <juce_graphics/juce_graphics.h>

// Composes a scribble strip's screen, 256 x 128 pixels in two tones (opaque black or fully
// transparent, which lets the strip's colour through): the channel number at the top left, one
// line of text and an icon, and writes it as the strip's PNG file.
class ScribbleScreenRenderer
{
public:
    static constexpr int width = 256, height = 128;
    static constexpr int maxTextLength = 11;

    struct Screen
    {
        juce::String channelNumber; // empty: not shown
        bool showText = false;
        juce::String text;
        float textHeight = 0.0f; // used when no icon is shown
        bool showIcon = false;
        juce::Image icon; // already reduced to dark pixels on transparent
        bool inverted = false;
    };

    static juce::Image render (const Screen& screen);

    // Dark for the merge: a visible icon pixel darker than 0.3 or a visible text pixel darker
    // than 0.5.
    static bool isDarkIconPixel (juce::Colour pixel);
    static bool isDarkTextPixel (juce::Colour pixel);

    // Replaces the file only after the whole PNG was written; false (the old file kept) when the
    // encoding or the write fails.
    static bool writePng (const juce::Image& picture, const juce::File& file);
};
