/*
 * Recomputes the cell list from the area, margins, gaps and counts, which must be set first.
 */
#include "CellGrid.h"

void CellGrid::computeCells()
{
    cells.clearQuick();

    if (columns <= 0 || rows <= 0)
    {
        cellWidth = cellHeight = 0;
        return;
    }

    // Width 100, margin 5, gap 2 and 5 columns give 82 / 5 = 16; the remaining 2 pixels stay free
    // at the right.
    cellWidth = (area.getWidth() - 2 * marginX - (columns - 1) * gapX) / columns;
    cellHeight = (area.getHeight() - 2 * marginY - (rows - 1) * gapY) / rows;

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.add ({ area.getX() + marginX + column * (cellWidth + gapX),
                         area.getY() + marginY + row * (cellHeight + gapY), cellWidth, cellHeight });
}
