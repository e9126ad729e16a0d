#pragma once

#include "CommandTrace.h"

#include "device/control/DiceInterface.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

// The device interface over the real transport, with the stand-in driver registered and
// simulated devices to plug. Action messages are collected on the message thread.
class SimulatedDeviceSession : public ::testing::Test,
                               public juce::ActionListener
{
protected:
    // A new framework for each test, shut down after everything the test built is gone.
    SimulatedDeviceSession() { framework.SetUp(); }

    void SetUp() override
    {
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    }

    void TearDown() override
    {
        if (dice != nullptr)
            dice->removeActionListener (this);
        dice.reset();
        RavixSim_reset();
    }

    // A device interface whose alerts are recorded instead of shown.
    DiceInterface& createInterface()
    {
        dice = std::make_unique<DiceInterface>();
        dice->addActionListener (this);
        dice->setAlertHandler (
            [this] (const juce::String& title, const juce::String& message) { alerts.add (title + "|" + message); });
        return *dice;
    }

    // Plugs a simulated device of the model and attaches it to a new device interface; the
    // device's id.
    int plugAndAttach (int model)
    {
        const int device = RavixSim_plug (model);
        auto& deviceInterface = createInterface();
        deviceInterface.attachDevice();
        EXPECT_TRUE (deviceInterface.hasDevice());
        return device;
    }

    // What the simulated device now holds for one item; -999 when nothing set it.
    static int32_t deviceState (int device, int item, uint32_t index)
    {
        int32_t value = 0;
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    // The vendor commands the device received since its log was last cleared.
    std::vector<TracedCommand> vendorCommands (int device)
    {
        std::vector<TracedCommand> commands;
        const int count = RavixSim_commandCount (device);
        for (int i = 0; i < count; ++i)
        {
            TracedCommand command;
            uint32_t category = 0, opcode = 0;
            const int length = RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
            command.payload.resize ((size_t) juce::jmax (0, length));
            RavixSim_getCommand (device, i, &category, &opcode, command.payload.data(),
                                 (uint32_t) command.payload.size());
            command.category = (int32_t) category;
            command.opcode = (int32_t) opcode;
            if (category >= 0x800)
                commands.push_back (std::move (command));
        }
        return commands;
    }

    JuceTestEnvironment framework;
    std::unique_ptr<DiceInterface> dice;
    juce::StringArray messages;
    juce::StringArray alerts;
};
