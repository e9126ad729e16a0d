#pragma once

#include "UpdateWorkerWindow.h"

#include <atomic>
#include <memory>

class DiceInterface;

// Follows the device's own progress while it verifies or installs new firmware (vendor command
// 0x810, opcode 5). Run it modally: false when the user cancelled; hasFailed() tells whether it
// ended because the device stopped answering rather than because the device was done.
class DCPPollTask : public UpdateWorkerWindow
{
public:
    DCPPollTask (const juce::String& title, std::shared_ptr<DiceInterface> device);
    ~DCPPollTask() override;

    void run() override;

    bool hasFailed() const noexcept { return failed; }

    static constexpr int updateStateCommand = 0x810;
    static constexpr int progressOpcode = 5;
    static constexpr int pauseBetweenRequestsMs = 100;
    static constexpr int failedRequestsInARow = 5;

private:
    struct Progress
    {
        int32_t state = 0, total = 0, done = 0;
    };
    bool requestProgress (Progress& reply);

    const std::shared_ptr<DiceInterface> device;
    std::atomic<bool> failed { false };
};
