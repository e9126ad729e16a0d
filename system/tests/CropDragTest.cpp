/*
 * Checks the two steps of dragging a crop frame: modeAt turns the point of the press into a mode,
 * or into none outside the frame, and dragged turns a mode and the mouse's offset into the new
 * rectangle. Both tables use one frame, with x from 100 to 179 and y from 50 to 109.
 */
#include "system/CropDrag.h"

#include <gtest/gtest.h>

namespace
{
using Mode = CropDrag::Mode;
const juce::Rectangle<int> cropFrame (100, 50, 80, 60);
} // namespace

TEST (CropDrag, WhereThePressLandsChoosesTheMode)
{
    // Handles are 16-pixel bands; the middle of the frame is at (140, 80).
    const struct
    {
        // The right and bottom limits lie outside: x = 180 and y = 110 give no mode, while the
        // corner (100, 50) counts. (116, 66) is the first point past both the left and the top
        // band, hence a move.
        juce::Point<int> press;
        std::optional<Mode> mode;
    } cases[] = {
        { { 140, 80 }, Mode::move },         { { 116, 66 }, Mode::move },     { { 105, 80 }, Mode::leftEdge },
        { { 175, 80 }, Mode::rightEdge },    { { 140, 55 }, Mode::topEdge },  { { 140, 105 }, Mode::bottomEdge },
        { { 105, 55 }, Mode::topLeft },      { { 175, 55 }, Mode::topRight }, { { 105, 105 }, Mode::bottomLeft },
        { { 175, 109 }, Mode::bottomRight }, { { 100, 50 }, Mode::topLeft },  { { 99, 80 }, std::nullopt },
        { { 180, 80 }, std::nullopt },       { { 140, 110 }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CropDrag::modeAt (cropFrame, c.press), c.mode) << c.press.toString();

    // A frame smaller than two handles is all corners, split at 16 pixels.
    const juce::Rectangle<int> small (0, 0, 20, 20);
    // At 10 the left band (0 to 15) and the right band (4 to 19) overlap, and left and top win; 17
    // is in the right or bottom band alone.
    EXPECT_EQ (CropDrag::modeAt (small, { 10, 10 }), Mode::topLeft);
    EXPECT_EQ (CropDrag::modeAt (small, { 17, 3 }), Mode::topRight);
    EXPECT_EQ (CropDrag::modeAt (small, { 17, 17 }), Mode::bottomRight);
    // An empty frame holds no point, not even its own origin.
    EXPECT_EQ (CropDrag::modeAt ({ 5, 5, 0, 0 }, { 5, 5 }), std::nullopt);
}

TEST (CropDrag, DraggingMovesOrResizesWithoutNegativeSizes)
{
    // An edge pulled past its opposite stops there, and the opposite edge stays put: left 100 +
    // 100 = 200 is held at 180, so the width is 0. A plain left edge ignores dy, so the 3 changes
    // nothing.
    const struct
    {
        const char* what;
        Mode mode;
        int dx, dy;
        juce::Rectangle<int> result;
    } cases[] = {
        { "corner grows left and up", Mode::topLeft, -10, -10, { 90, 40, 90, 70 } },
        { "corner past the right edge stops at width 0", Mode::topLeft, 80 + 20, 0, { 180, 50, 0, 60 } },
        { "right edge past the left edge", Mode::rightEdge, -100, 0, { 100, 50, 0, 60 } },
        { "move", Mode::move, 5, -7, { 105, 43, 80, 60 } },
        { "left edge", Mode::leftEdge, 10, 3, { 110, 50, 70, 60 } },
        { "top edge past the bottom", Mode::topEdge, 0, 70, { 100, 110, 80, 0 } },
        { "bottom edge past the top", Mode::bottomEdge, 0, -100, { 100, 50, 80, 0 } },
        { "top-right", Mode::topRight, 10, -5, { 100, 45, 90, 65 } },
        { "bottom-left", Mode::bottomLeft, -5, 10, { 95, 50, 85, 70 } },
        { "bottom-right past the top-left", Mode::bottomRight, -90, -70, { 100, 50, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CropDrag::dragged (c.mode, cropFrame, c.dx, c.dy), c.result) << c.what;
}
