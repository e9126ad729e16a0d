#pragma once

#include <juce_graphics/juce_graphics.h>

// Divides a rectangle into equal cells, row by row, with margins around the
// outer cells and gaps between neighbours.
struct CellGrid
{
    void computeCells();

    juce::Rectangle<int> area;
    int marginX = 0, marginY = 0;
    int gapX = 0, gapY = 0;
    int cellWidth = 0, cellHeight = 0;
    int columns = 5, rows = 2;
    int cellCount = 10;
    juce::Array<juce::Rectangle<int>> cells;
};
