/*
 * Decides what a press on the crop frame does and computes the resulting frame. modeAt() picks the
 * mode once at the press; dragged() then works from the frame as it was at that moment and the
 * total movement, so steps do not add up rounding or clamping.
 */
#include "CropDrag.h"

std::optional<CropDrag::Mode> CropDrag::modeAt (juce::Rectangle<int> frame, juce::Point<int> press)
{
    if (! frame.contains (press))
        return std::nullopt;

    const int x = frame.getX(), y = frame.getY(), w = frame.getWidth(), h = frame.getHeight();
    // A frame below 32 pixels in a direction has no middle there. If both are that small, only the
    // corner modes remain.
    const int innerWidth = std::max (0, w - 2 * handleSize), innerHeight = std::max (0, h - 2 * handleSize);
    const bool inMiddleRows = juce::Rectangle<int> (x, y + handleSize, std::max (0, w), innerHeight).contains (press);
    const bool inMiddleColumns = juce::Rectangle<int> (x + handleSize, y, innerWidth, std::max (0, h)).contains (press);
    // In a 100 by 60 frame at the origin the halves meet at x = 50. A press at (5, 30) is in the
    // middle rows but not the middle columns, and left of 50, so it takes the left edge.
    const bool rightHalf = press.x >= x + handleSize + innerWidth / 2;
    const bool lowerHalf = press.y >= y + handleSize + innerHeight / 2;

    if (inMiddleRows && inMiddleColumns)
        return Mode::move;
    if (inMiddleRows)
        return rightHalf ? Mode::rightEdge : Mode::leftEdge;
    if (inMiddleColumns)
        return lowerHalf ? Mode::bottomEdge : Mode::topEdge;
    if (lowerHalf)
        return rightHalf ? Mode::bottomRight : Mode::bottomLeft;
    return rightHalf ? Mode::topRight : Mode::topLeft;
}

juce::Rectangle<int> CropDrag::dragged (Mode mode, juce::Rectangle<int> start, int dx, int dy)
{
    const int x0 = start.getX(), y0 = start.getY(), w0 = start.getWidth(), h0 = start.getHeight();
    // A left or top edge stops at the opposite one.
    const int a = std::min (dx, w0), b = std::min (dy, h0);
    // Right and bottom edges stop at the fixed side: a width of 100 moved by -130 gives 0.
    const int grownWidth = std::max (0, w0 + dx), grownHeight = std::max (0, h0 + dy);

    switch (mode)
    {
        case Mode::move:
            return { x0 + dx, y0 + dy, w0, h0 };
        case Mode::leftEdge:
            // The right edge stays put: with a width of 100 and dx = 130, a is 100, so x moves by
            // 100 and the width is 0.
            return { x0 + a, y0, w0 - a, h0 };
        case Mode::rightEdge:
            return { x0, y0, grownWidth, h0 };
        case Mode::topEdge:
            return { x0, y0 + b, w0, h0 - b };
        case Mode::bottomEdge:
            return { x0, y0, w0, grownHeight };
        case Mode::topLeft:
            return { x0 + a, y0 + b, w0 - a, h0 - b };
        case Mode::topRight:
            return { x0, y0 + b, grownWidth, h0 - b };
        case Mode::bottomLeft:
            return { x0 + a, y0, w0 - a, grownHeight };
        case Mode::bottomRight:
            return { x0, y0, grownWidth, grownHeight };
    }
    return start;
}
