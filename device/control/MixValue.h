#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The mix an output takes, as "mixRoutingTree" holds it: 1 Mix A, 2 Mix B, as a number or
// as decimal text. The routing table, the mix assignment panel and the device's mix listener
// read it the same way, so that a stray value (0, 3, "x") is ignored by all three alike
// instead of each showing or sending something different.
class MixValue
{
public:
    static constexpr int mixA = 1;
    static constexpr int mixB = 2;

    // mixA or mixB; nothing for any other value, a missing one included.
    static std::optional<int> read (const juce::var& value);
};
