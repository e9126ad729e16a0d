#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Where vendor commands go: the device interface, or a recorder in tests of the bridge.
class VendorCommandTarget
{
public:
    virtual ~VendorCommandTarget() = default;

    // Writes pass no output; reads pass a zeroed buffer and its capacity in *outputLength,
    // which holds the received length on return. Returns false when the command failed or
    // no device is attached; the output and its length are then left as they were.
    virtual bool sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength,
                              uint8_t* output, uint32_t* outputLength) = 0;

    // True while the target takes no commands for a while (a firmware upload runs): senders
    // keep their pending data until it takes them again.
    virtual bool isHoldingCommands() const { return false; }

    // A read whose answer (whether the device answered, and its bytes) the caller takes when it
    // comes, for a caller that must not wait for a slow device; here it comes at once.
    using Answer = std::function<void (bool answered, const std::vector<uint8_t>& output)>;
    virtual void readCommand (int32_t category, int32_t opcode, uint32_t capacity, Answer onAnswer)
    {
        std::vector<uint8_t> output (capacity);
        uint32_t length = capacity;
        const bool answered = sendCommand (category, opcode, nullptr, 0, output.data(), &length);
        output.resize (answered ? length : 0);
        onAnswer (answered, output);
    }
};
