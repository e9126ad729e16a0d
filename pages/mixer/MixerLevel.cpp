/*
 * Converts mixer levels between stored integers, slider percentages and a device byte.
 */
#include "MixerLevel.h"

#include <cmath>

int MixerLevel::read (const juce::var& value)
{
    return value.isString() ? value.toString().getIntValue() : (int) value;
}

double MixerLevel::toPercent (int level)
{
    return level / 255.0 * 100.0;
}

int MixerLevel::fromOutputPercent (double percent)
{
    return juce::roundToInt ((float) percent * 0.01f * 255.0f);
}

int MixerLevel::fromInputPercent (double percent)
{
    // Drops the fraction of the percentage before scaling: 50.9 becomes 50, then about 127.5, then
    // 127; deviceByte() scales 50.9 itself and gets 129.
    return (int) (std::trunc (percent) * 2.55);
}

uint8_t MixerLevel::deviceByte (double percent)
{
    return (uint8_t) juce::jlimit (0, 255, (int) (percent * 2.55));
}

int MixerLevel::bleepFromPercent (double percent)
{
    return (int) (percent * 0.36 - 36.0);
}

double MixerLevel::percentFromBleep (int bleep)
{
    return (bleep + 36) * 2.7777777777777777;
}
