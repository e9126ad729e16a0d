/*
 * Sorts a pointer position into a frame code: the buttons are ruled out first, then a row and a
 * column are chosen separately and combined. Nothing is stored, so the caller supplies the
 * geometry anew with a call.
 */
#include "SnapHitTest.h"

int SnapHitTest::hitTest (juce::Point<int> press, juce::Point<int> mouse, const Geometry& geometry)
{
    // The title-bar buttons stay ordinary controls, even in the window's corner.
    for (const auto& button : geometry.buttons)
        if (button.contains (mouse))
            return notHandled;

    const auto& frame = geometry.frame;
    enum
    {
        topRow,
        middleRow,
        bottomRow
    } row = middleRow;
    bool onTopEdge = false;

    const juce::Rectangle<int> titleStrip (frame.getX(), frame.getY(), geometry.titleBar.getWidth(),
                                           geometry.titleBar.getHeight());
    if (titleStrip.contains (mouse))
    {
        row = topRow;
        // The border's top is negative, so subtracting it moves the limit down: with the frame at
        // y 100 and a border top of -8, a press above y 108 is on the edge.
        onTopEdge = press.y < frame.getY() - geometry.border.getY();
    }
    else if (press.y >= frame.getBottom() - edgeWidth && press.y < frame.getBottom())
    {
        row = bottomRow;
    }

    enum
    {
        leftColumn,
        middleColumn,
        rightColumn
    } column = middleColumn;
    if (press.x >= frame.getX() && press.x < frame.getX() + edgeWidth)
        column = leftColumn;
    else if (press.x >= frame.getRight() - edgeWidth && press.x < frame.getRight())
        column = rightColumn;

    switch (row)
    {
        case topRow:
            return column == leftColumn ? topLeft : column == rightColumn ? topRight : (onTopEdge ? top : caption);
        case bottomRow:
            return column == leftColumn ? bottomLeft : column == rightColumn ? bottomRight : bottom;
        case middleRow:
        default:
            return column == leftColumn ? left : column == rightColumn ? right : notHandled;
    }
}

juce::Point<int> SnapHitTest::pointFromLParam (int64_t lParam)
{
    // The narrowing to 16 bits keeps the sign: 0xfff6 becomes -10, a place left of the primary
    // screen.
    const auto x = static_cast<int16_t> (static_cast<uint16_t> (lParam & 0xffff));
    const auto y = static_cast<int16_t> (static_cast<uint16_t> ((lParam >> 16) & 0xffff));
    return { x, y };
}
