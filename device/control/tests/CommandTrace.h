#pragma once

#include "device/control/VendorCommandTarget.h"

#include <juce_core/juce_core.h>

#include <cstdint>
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
