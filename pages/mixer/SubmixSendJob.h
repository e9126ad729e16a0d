#pragma once

#include <juce_core/juce_core.h>

// One slider move of an input strip waiting for the strip's worker; a newer move replaces it.
struct SubmixSendJob
{
    int movedValue = 0; // percent, truncated
    int mix = 0; // 0 Mix A, 1 Mix B
    juce::String levelProperty;
};
