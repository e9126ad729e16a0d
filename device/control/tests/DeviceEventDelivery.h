#pragma once

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

// What the main content component does on "user:": takes the pending bits; without bit 31 they
// are momentary buttons, with it the 12-byte state block is read with 0x800 and its buttons and
// every changed encoder and fader position go to the bridge.
class DeviceEventDelivery
{
public:
    void deliver (DiceInterface& dice, ControlValueChangeListener& bridge)
    {
        uint32_t bits = 0;
        ASSERT_TRUE (eventually ([&] { return (bits |= dice.takeNotificationBits()) != 0; }));
        if ((bits & 0x80000000u) == 0)
        {
            bridge.handleMomentaryButtons (bits);
            return;
        }
        std::array<uint8_t, 12> block {};
        uint32_t length = 12;
        dice.sendCommand (0x800, 0, nullptr, 0, block.data(), &length);
        ASSERT_EQ (length, 12u);
        const uint32_t word = block[0] | (block[1] << 8) | (block[2] << 16) | ((uint32_t) block[3] << 24);
        bridge.applyButtonStates (word & 0x3FFFFFFFu);
        for (int i = 0; i < 4; ++i)
        {
            if (! haveBlock || block[(size_t) (4 + i)] != lastBlock[(size_t) (4 + i)])
                bridge.applyEncoderValue ((int8_t) block[(size_t) (4 + i)], i);
            if (! haveBlock || block[(size_t) (8 + i)] != lastBlock[(size_t) (8 + i)])
                bridge.applyFaderValue (block[(size_t) (8 + i)], i);
        }
        lastBlock = block;
        haveBlock = true;
    }

private:
    std::array<uint8_t, 12> lastBlock {};
    bool haveBlock = false;
};
