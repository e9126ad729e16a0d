#pragma once

// Where the waveform view's two trim markers stand on their strip, and the trim percentages a
// marker's left edge stands for. A marker is 24 design pixels wide; the start marker travels
// from 0 to w - 48 and the end marker sits 24 pixels right of that travel, so that the start
// marker's right edge and the end marker's left edge meet the waveform's trim points.
struct MarkerGeometry
{
    int stripWidth;
    float scale;

    int markerWidth() const noexcept;
    int travel() const noexcept;

    // Left edges in pixels for a trim in percent (not limited, so out-of-range trims show).
    int startLeft (float startPercent) const noexcept;
    int endLeft (float endPercent) const noexcept;

    // The inverse of the two above for a dragged marker's left edge, limited to 0 .. 100.
    float startPercentAt (int left) const noexcept;
    float endPercentAt (int left) const noexcept;
};
