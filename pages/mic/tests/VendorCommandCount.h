#pragma once

#include "standins/tusbaudio/RavixSimControl.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// The vendor commands a simulated device received since its log was cleared, and the least
// number that could have carried them: one per command kind and parameter (a parameter record's
// first four bytes name it), so that the same parameter sent twice counts once.
struct VendorCommandCount
{
    int sent = 0;
    size_t distinct = 0;
};

inline VendorCommandCount countVendorCommands (int device)
{
    VendorCommandCount count;
    std::set<std::pair<uint32_t, std::vector<uint8_t>>> distinct;
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        std::vector<uint8_t> payload (
            (size_t) juce::jmax (0, RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0)));
        RavixSim_getCommand (device, i, &category, &opcode, payload.data(), (uint32_t) payload.size());
        if (category < 0x800)
            continue;
        ++count.sent;
        payload.resize (juce::jmin<size_t> (payload.size(), 4));
        distinct.insert ({ category, payload });
    }
    count.distinct = distinct.size();
    return count;
}
