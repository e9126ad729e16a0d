#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

// Where a press on the main window's frame lands, in the codes of the system's hit test,
// so that the system moves, snaps and sizes the window although it draws its own title bar.
class SnapHitTest
{
public:
    enum Code
    {
        notHandled = 0,
        caption = 2,
        left = 10,
        right = 11,
        top = 12,
        topLeft = 13,
        topRight = 14,
        bottom = 15,
        bottomLeft = 16,
        bottomRight = 17
    };

    static constexpr int edgeWidth = 8;

    struct Geometry
    {
        juce::Rectangle<int> frame; // the window on the screen
        juce::Rectangle<int> border; // around an empty client area: negative top-left, positive bottom-right
        juce::Rectangle<int> titleBar; // the title-bar area (its size counts, from the frame's corner)
        std::array<juce::Rectangle<int>, 3> buttons; // minimise, maximise, close on the screen
    };

    // press: where the message says the pointer is; mouse: the current pointer position.
    static int hitTest (juce::Point<int> press, juce::Point<int> mouse, const Geometry& geometry);

    // The press position packed into a message's lParam: two signed 16-bit halves.
    static juce::Point<int> pointFromLParam (int64_t lParam);
};
