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
    static std::vector<TracedCommand> vendorCommands (int device) { return vendorCommandsOf (device); }

    JuceTestEnvironment framework;
    std::unique_ptr<DiceInterface> dice;
    juce::StringArray messages;
    juce::StringArray alerts;
};
