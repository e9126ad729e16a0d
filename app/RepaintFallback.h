#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's Windows windows hand their repaints to the system only at a vertical blank,
// which they wait for through DXGI. Where that wait does not work (Wine 8 leaves it
// unimplemented; a machine without a display output) no window is drawn again after its first
// paint: the screen keeps showing what it showed, while clicks are handled. This timer then
// hands the pending repaints of every window over itself. Where the wait works it stops at its
// first tick; elsewhere than Windows it does nothing.
class RepaintFallback : private juce::Timer
{
public:
    RepaintFallback();
    ~RepaintFallback() override;

    // True once it found the wait not working and took over.
    bool isTakingOver() const noexcept { return takingOver; }

private:
    void timerCallback() override;

    bool checked = false;
    bool takingOver = false;
};
