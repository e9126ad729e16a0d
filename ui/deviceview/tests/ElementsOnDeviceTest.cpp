/*
 * Runs device elements against a simulated device, in both directions. A gesture or a property
 * write changes the model, the bridge takes the change up, and flushPendingChanges sends it on,
 * after which the device's state is read. The other way, the simulated device is pressed or moved
 * and deliver passes its events through the bridge into the model, which the elements follow.
 * Reading either end before its flush or deliver could find the old value.
 */
#include "ElementTestSupport.h"

#include "device/control/tests/DeviceEventDelivery.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"

#include "device/control/ControlTables.h"
#include "device/transport/BusConfig.h"
#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/FaderLevelSources.h"
#include "ui/deviceview/FaderMeter.h"
#include "ui/deviceview/GlowButton.h"

// The elements with the bridge and the simulated device behind them: their gestures reach the
// device, the device's controls move them.
namespace
{
const auto& elementsOnDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

class ElementsOnTheDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        internWindowManagerAtoms(); // the tests put windows on the desktop
        // The device has to be plugged in before attachDevice can find it, and the bridge is built
        // once the session has it. The flush at the end sends what is pending, so that a test
        // starts from a settled state.
        device = RavixSim_plug (RavixSimModelFull);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        setConnectedProduct (kelva::dice::kProductIdFull);
        root.getOrCreateChildWithName (Ids::mixerTree, nullptr);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setFaderSourceLevelNames (FaderLevelSources::names());
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
    }

    void TearDown() override
    {
        // The bridge reaches dice through the function it was given, so it goes before the base
        // class takes the session down.
        bridge.reset();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index)
    {
        int32_t value = 0;
        // -999 stands for a failed read, well away from the expected values, of which -13 is one.
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    void deliver() { delivery.deliver (*dice, *bridge); }

    juce::ValueTree root { ModelTree::rootType };
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
    DeviceEventDelivery delivery;
};

// A one-pixel glow picture, so that a rendered button shows its light colour.
juce::Image onePixelGlow()
{
    juce::Image glow (juce::Image::ARGB, 1, 1, true);
    glow.setPixelAt (0, 0, juce::Colours::white);
    return glow;
}
} // namespace

TEST_F (ElementsOnTheDevice, GesturesReachTheDevice)
{
    root.getOrCreateChildWithName (Ids::selectedContext, nullptr)
        .setProperty (Ids::selectedEffectBank, "effects3", nullptr);
    Encoder reverb ("reverbEncoder", &root, false);
    FaderMeter meter ("FaderMeter0", &root);
    GlowButton robot (nullptr, "robotEffect", &root);
    GlowButton preset (nullptr, "effects2", &root);
    robot.setClickingTogglesState (true);
    // Sends what building the elements wrote, so that it does not mix with the gestures.
    bridge->flushPendingChanges();

    juce::Component window;
    window.setSize (400, 400);
    for (auto* part : std::initializer_list<juce::Component*> { &reverb, &meter, &robot })
        window.addAndMakeVisible (part);
    reverb.setBounds (0, 0, 162, 162);
    meter.setTopLeftPosition (200, 0);
    robot.setBounds (300, 0, 60, 24);
    SyntheticMouse mouse (window);

    const juce::Point<int> knob (81, 81);
    mouse.moveTo (reverb, knob);
    mouse.press (reverb, knob);
    // Setting the value between press and release stands for the drag, so no mouse path has to be
    // worked out.
    reverb.setValue (13);
    mouse.release (reverb, knob);

    const juce::Point<int> at (31, juce::roundToInt (meter.getSlider().getPositionOfValue (63)));
    mouse.moveTo (meter, at);
    mouse.press (meter, at);
    mouse.release (meter, at);

    root.getChildWithName ("effects2").setProperty ("effects2colour0", "ffff0000", nullptr);
    mouse.click (robot, { 30, 12 });
    bridge->flushPendingChanges();

    // The effect parameter has the opposite sign, 13 as -13, while the encoder position keeps it.
    // The fader's 63 of 100 becomes 161 of 255 (160.65 rounded).
    EXPECT_EQ (
        state (RavixSimStateEffectParameter, (uint32_t) ControlTables::deviceParameterIndex ("REVERB_OUT_LEVEL")), -13);
    EXPECT_EQ (state (RavixSimStateEncoderPosition, 2), 13);
    EXPECT_EQ (state (RavixSimStateLevel, 0), 161);
    EXPECT_EQ (state (RavixSimStateColour, 79), 0xff0000); // effects2's first colour
    EXPECT_EQ (state (RavixSimStateLight, 11), 1);
    const auto onLight = state (RavixSimStateLight, 11);

    mouse.click (robot, { 30, 12 });
    bridge->flushPendingChanges();
    EXPECT_NE (state (RavixSimStateLight, 11), onLight);
    EXPECT_EQ (state (RavixSimStateLight, 11), 2); // DIMMED
    EXPECT_EQ (preset.getOnColour(), juce::Colours::red);
}

TEST_F (ElementsOnTheDevice, DeviceControlsMoveTheElements)
{
    Encoder reverb ("reverbEncoder", &root, false);
    FaderMeter meter ("FaderMeter0", &root);
    GlowButton mute (nullptr, "mute1", &root);
    mute.setClickingTogglesState (true);
    mute.setImages ({}, onePixelGlow());
    mute.setSize (1, 1);
    root.getChildWithName ("mute1").setProperty ("mute1colour0", "ffff0000", nullptr);
    bridge->flushPendingChanges();

    // Press and release are delivered one by one, as two separate events. The first click switches
    // the mute on and shows red; the second switches it off and leaves red darkened to 9f.
    RavixSim_press (device, 4); // mute button 1
    deliver();
    RavixSim_release (device, 4);
    deliver();
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colours::red);
    RavixSim_press (device, 4);
    deliver();
    RavixSim_release (device, 4);
    deliver();
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colour (0xff9f0000));

    RavixSim_moveFader (device, 0, 128);
    deliver();
    // 128 of 255 is 50.2 percent, which the slider shows as 50.
    EXPECT_EQ (meter.getSlider().getValue(), 50.0);
    EXPECT_EQ (meter.getLitSegmentCount(), 8);

    RavixSim_moveEncoder (device, 2, 9);
    deliver();
    EXPECT_EQ (reverb.getValue(), 9.0);
}
