#pragma once

#include <juce_core/juce_core.h>

// How the mixer page scales its levels. The model stores 0 to 255 and the sliders show 0 to 100 %;
// the bleep level is stored in dB, -36 to 0. The input strips truncate where the outputs round,
// so a full input strip gives 254 and a full output 255; devices in the field expect exactly this.
class MixerLevel
{
public:
    // A stored level, text or number, as an integer; 0 when it reads as none.
    static int read (const juce::var& value);
    static double toPercent (int level);
    static int fromOutputPercent (double percent);
    static int fromInputPercent (double percent);
    static uint8_t deviceByte (double percent);
    static int bleepFromPercent (double percent);
    static double percentFromBleep (int bleep);
};
