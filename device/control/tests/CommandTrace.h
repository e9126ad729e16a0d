#pragma once

#include "device/control/VendorCommand.h"
#include "device/control/VendorCommandTarget.h"
#include "standins/tusbaudio/RavixSimControl.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

// Vendor commands as a list of (category, opcode, payload), and their text form: one line
// per command, "0805 00 : 07 00 00 00". Golden traces are files of such lines.
struct TracedCommand
{
    int32_t category = 0;
    int32_t opcode = 0;
    std::vector<uint8_t> payload;

    juce::String toString() const
    {
        auto line = juce::String::toHexString (category).paddedLeft ('0', 4).toUpperCase() + " "
                    + juce::String::toHexString (opcode).paddedLeft ('0', 2).toUpperCase() + " :";
        for (const auto byte : payload)
            line << " " << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
        return line;
    }
};

inline juce::String traceText (const std::vector<TracedCommand>& commands)
{
    juce::StringArray lines;
    for (const auto& command : commands)
        lines.add (command.toString());
    return lines.joinIntoString ("\n");
}

// Takes the bridge's commands in place of a device.
class RecordingTarget : public VendorCommandTarget
{
public:
    bool sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t*,
                      uint32_t*) override
    {
        commands.push_back ({ category, opcode, std::vector<uint8_t> (input, input + inputLength) });
        return true;
    }

    std::vector<TracedCommand> take() { return std::exchange (commands, {}); }

    std::vector<TracedCommand> commands;
};

// The vendor commands (0x800 and up) a simulated device received since its log was cleared.
inline std::vector<TracedCommand> vendorCommandsOf (int simulatedDevice)
{
    std::vector<TracedCommand> commands;
    for (int i = 0; i < RavixSim_commandCount (simulatedDevice); ++i)
    {
        uint32_t category = 0, opcode = 0;
        const int length = RavixSim_getCommand (simulatedDevice, i, &category, &opcode, nullptr, 0);
        if (category < 0x800)
            continue;
        std::vector<uint8_t> payload ((size_t) juce::jmax (0, length));
        RavixSim_getCommand (simulatedDevice, i, &category, &opcode, payload.data(), (uint32_t) payload.size());
        commands.push_back ({ (int32_t) category, (int32_t) opcode, std::move (payload) });
    }
    return commands;
}

// The fewest commands that could carry the same writes: the device takes each target (command
// and opcode) once with its latest state, every record of a parameter list in one command; only
// the mic type and the three mic gains go as Mini parameter commands of one record each.
inline size_t fewestCommands (const std::vector<TracedCommand>& commands)
{
    constexpr uint32_t lastSingleRecordId = 3;
    std::set<std::tuple<int32_t, int32_t, int64_t>> targets;
    for (const auto& command : commands)
    {
        int64_t record = -1;
        if (command.category == (int32_t) VendorCommand::miniParameters && command.payload.size() == 8)
        {
            const auto id = (uint32_t) command.payload[0] | (uint32_t) command.payload[1] << 8
                            | (uint32_t) command.payload[2] << 16 | (uint32_t) command.payload[3] << 24;
            if (id <= lastSingleRecordId)
                record = id;
        }
        targets.insert ({ command.category, command.opcode, record });
    }
    return targets.size();
}
