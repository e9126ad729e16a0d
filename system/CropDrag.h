#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// How a press on the icon import's crop frame moves or resizes it: the handles are 16-pixel
// bands along the edges, the corners their crossings, the inside moves the whole frame. A
// resized frame never gets a negative width or height.
class CropDrag
{
public:
    enum class Mode
    {
        move,
        leftEdge,
        rightEdge,
        topEdge,
        bottomEdge,
        topLeft,
        topRight,
        bottomLeft,
        bottomRight
    };

    static constexpr int handleSize = 16;

    // What a press at the point starts; nothing outside the frame.
    static std::optional<Mode> modeAt (juce::Rectangle<int> frame, juce::Point<int> press);

    // The frame after the mouse moved by (dx, dy) since the press.
    static juce::Rectangle<int> dragged (Mode mode, juce::Rectangle<int> start, int dx, int dy);
};
