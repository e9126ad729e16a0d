#pragma once

#include "sampler/PlaybackEngine.h"

// The model trees the engine reads: the bank selection and the four pads, each with its three
// stacks.
inline void addPadTrees (juce::ValueTree& root)
{
    root.addChild (juce::ValueTree ("selectedContext"), -1, nullptr);
    for (const auto& padName : PlaybackEngine::padNames)
    {
        juce::ValueTree pad (padName);
        for (const auto& bankName : PlaybackEngine::bankNames)
            pad.addChild (juce::ValueTree (bankName), -1, nullptr);
        root.addChild (pad, -1, nullptr);
    }
}
