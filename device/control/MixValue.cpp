/*
 * Reduces a loosely typed value to an int, then accepts it only when it equals mixA or mixB.
 */
#include "MixValue.h"

std::optional<int> MixValue::read (const juce::var& value)
{
    // Zero is neither mix, so a void or bool value, which no branch takes, ends in nullopt.
    int mix = 0;
    if (value.isInt() || value.isInt64())
    {
        mix = (int) value;
    }
    else if (value.isDouble())
    {
        const double number = value;
        if (number != std::floor (number))
            return std::nullopt;
        mix = (int) number;
    }
    else if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.isEmpty() || ! text.containsOnly ("0123456789"))
            return std::nullopt;
        mix = text.getIntValue();
    }
    if (mix == mixA || mix == mixB)
        return mix;
    return std::nullopt;
}
