/*
 * Runs the gain setup window against a simulated device. Window and listener share one value tree:
 * the window writes its poll flag, microphone type and gain there, and the listener passes them to
 * the device and stores the meter level it reads back. The fixture flushes what connecting queued
 * and then clears the command log, so the test counts meter reads from zero.
 */
#include "system/GainSetupWindow.h"

#include "core/Identifiers.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "testing/ProgramEnvironment.h"

namespace
{
const auto& gainSetupDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

class GainSetupWithDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        device = plugAndAttach (RavixSimModelFull);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, *root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        // The listener goes before the session, because its lambda reads the session's dice.
        bridge.reset();
        SimulatedDeviceSession::TearDown();
    }

    // Counts the 0x80C commands logged since the last clearing, so the number adds up over ticks.
    int meterReads()
    {
        int reads = 0;
        for (const auto& command : vendorCommands (device))
            reads += command.category == 0x80C ? 1 : 0;
        return reads;
    }

    // Declared ahead of setup, which is initialised from it and refers to the same tree data.
    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (makeFixtureModel());
    juce::ValueTree setup = root->getChildWithName (Ids::setupTree);
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
};
} // namespace

TEST_F (GainSetupWithDevice, TheWindowPollsTheMeterWhileItExistsAndSendsTheGain)
{
    EXPECT_FALSE (bridge->isMeterPollRunning());
    {
        GainSetupWindow window (nullptr, "Window Component", root);
        window.setSize (690, 340);
        EXPECT_TRUE ((bool) setup[Ids::pollMeterLevel]);
        EXPECT_TRUE (bridge->isMeterPollRunning());

        RavixSim_setMeterLevel (device, 4096);
        // Ticked by hand, so one read is due without waiting for the timer.
        bridge->meterPollTick();
        EXPECT_EQ (meterReads(), 1);
        EXPECT_EQ ((int) setup[Ids::micMeterLevel], 4096);
        EXPECT_TRUE (window.getCautionText().isVisible());
        EXPECT_EQ (window.getMeterMask().getImage().getPixelAt (237, 6).getAlpha(), 0) << "fully lit";

        RavixSim_setMeterLevel (device, 729);
        bridge->meterPollTick();
        EXPECT_EQ (meterReads(), 2);
        EXPECT_EQ (window.getMeterMask().getImage().getPixelAt (109, 6).getAlpha(), 0);
        // Level 729 uncovers 110 columns, 0 to 109, so 110 is the first covered one.
        EXPECT_EQ (window.getMeterMask().getImage().getPixelAt (110, 6).getAlpha(), 255);

        // The gain of the shown type (the fixture's dynamic mic) reaches the device.
        ASSERT_EQ (window.getMicTypeList().selectedIndex, 0);
        window.getGainSlider().getSlider().setValue (36.0, juce::sendNotificationSync);
        EXPECT_EQ (deviceState (device, RavixSimStateMiniParameter, 1), 36 * 65536);

        // And a type change with the type's own gain.
        window.getMicTypeList().selectItem (1, juce::sendNotification);
        EXPECT_EQ (deviceState (device, RavixSimStateMiniParameter, 0), 1);
        // 30 dB in units of 65536: 30 * 65536 = 1966080.
        EXPECT_EQ (deviceState (device, RavixSimStateMiniParameter, 2), 1966080);
    }
    EXPECT_FALSE ((bool) setup[Ids::pollMeterLevel]);
    EXPECT_FALSE (bridge->isMeterPollRunning());
    // The poll's timer is stopped: no request in more than two of its periods.
    RavixSim_clearCommandLog (device);
    settle (600);
    EXPECT_EQ (meterReads(), 0);
}
