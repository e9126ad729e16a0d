/*
 * Checks how a grid splits an area into equal cells. The tests set the public fields first and
 * then call computeCells, since a new grid holds no cells. The expected rectangles are worked out
 * by hand from the area, margins and gaps.
 */
#include "ui/widgets/CellGrid.h"

#include <gtest/gtest.h>

TEST (CellGridTest, DefaultIsFiveByTwoWithoutCells)
{
    CellGrid grid;
    EXPECT_EQ (grid.columns, 5);
    EXPECT_EQ (grid.rows, 2);
    EXPECT_EQ (grid.cellCount, 10);
    EXPECT_TRUE (grid.cells.isEmpty());
}

TEST (CellGridTest, CellsRowByRowWithMarginsAndGaps)
{
    CellGrid grid;
    grid.area = { 0, 0, 20, 20 };
    grid.columns = grid.rows = 2;
    grid.gapX = grid.gapY = 2;
    grid.computeCells();

    ASSERT_EQ (grid.cells.size(), 4);
    EXPECT_EQ (grid.cells[0], juce::Rectangle<int> (0, 0, 9, 9));
    EXPECT_EQ (grid.cells[1], juce::Rectangle<int> (11, 0, 9, 9));
    EXPECT_EQ (grid.cells[2], juce::Rectangle<int> (0, 11, 9, 9));
    EXPECT_EQ (grid.cells[3], juce::Rectangle<int> (11, 11, 9, 9));

    // An offset area with margins; cell i is in row i / columns, column i % columns.
    grid.area = { 10, 20, 107, 50 };
    grid.columns = 5;
    grid.marginX = 3;
    grid.marginY = 4;
    grid.gapX = 2;
    grid.gapY = 6;
    grid.computeCells();
    ASSERT_EQ (grid.cells.size(), 10);
    // Whole-number division drops the remainder: 93 / 5 gives 18, and 3 pixels of the width stay
    // unused.
    EXPECT_EQ (grid.cellWidth, 18); // (107 - 6 - 8) / 5
    EXPECT_EQ (grid.cellHeight, 18); // (50 - 8 - 6) / 2
    // Cell 7 is in row 1, column 2, so it starts at x 53, y 48.
    EXPECT_EQ (grid.cells[7], juce::Rectangle<int> (10 + 3 + 2 * 20, 20 + 4 + 24, 18, 18));

    // Recomputing replaces the cells rather than adding to them.
    grid.computeCells();
    EXPECT_EQ (grid.cells.size(), 10);
}
