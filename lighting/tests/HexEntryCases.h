#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Entries of the picker's hexadecimal field and the colours they stand for.
struct HexEntryCase
{
    const char* entry;
    juce::uint32 colour;
};

inline const std::vector<HexEntryCase>& hexEntryCases()
{
    static const std::vector<HexEntryCase> cases {
        { "1A2B3C", 0xFF1A2B3Cu }, { "ABC", 0xFFABC000u },    { "", 0xFF000000u },
        { "00ff00", 0xFF00FF00u }, { "00FF00", 0xFF00FF00u }, { "7", 0xFF700000u },
    };
    return cases;
}
