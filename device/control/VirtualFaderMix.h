#pragma once

#include "VirtualFader.h"

// A strip's two levels (mix A and mix B) and the levels saved while they are parked.
class VirtualFaderMix : public VirtualFader
{
public:
    explicit VirtualFaderMix (int32_t channel) : VirtualFader (channel) {}

    uint8_t getLevel (int mix) const noexcept { return mix == 0 ? levelA : levelB; }
    void setLevel (int mix, uint8_t level) noexcept { (mix == 0 ? levelA : levelB) = level; }
    uint8_t getSavedLevel (int mix) const noexcept { return mix == 0 ? savedLevelA : savedLevelB; }
    void setSavedLevel (int mix, uint8_t level) noexcept { (mix == 0 ? savedLevelA : savedLevelB) = level; }

    // Parking keeps the levels aside; the full-size model then hears silence.
    void park();
    void restore();
    void setParked (bool parked) noexcept { muted = parked; }

private:
    uint8_t levelA = 0, levelB = 0;
    uint8_t savedLevelA = 0, savedLevelB = 0;
};
