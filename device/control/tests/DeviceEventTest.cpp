#include "FixtureModel.h"
#include "SimulatedDeviceSession.h"

#include <RavixSimDeviceState.h>

#include <ControlValueChangeListener.h>

// Scripted sessions on the simulated device's controls: the device's notifications are
// taken as the main content component takes them (pending bits, the state block read with
// 0x800) and handed to the bridge; the model and the device's state are checked afterwards.
// Time is the test's: hold timers are ticked by the test, tap tempo reads the test's clock.
namespace
{
const auto* const environment = ::testing::AddGlobalTestEnvironment (new ThrowAwayHomeEnvironment);

struct RecordedPads : SamplePadTarget
{
    void handleSampleButton (int pad, int kind) override { events.add ("pad " + juce::String (pad) + " kind " + juce::String (kind)); }
    void requestDeleteSampleTracks (int pad) override { events.add ("delete " + juce::String (pad)); }
    juce::StringArray events;
};

class DeviceEvents : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        device = RavixSim_plug (RavixSimModelFull);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        root.getOrCreateChildWithName ("effects1", nullptr).setProperty ("effects1state", "1", nullptr);
        root.getOrCreateChildWithName ("effects2", nullptr);
        root.getOrCreateChildWithName ("fxClear", nullptr).setProperty ("fxClearstate", 0, nullptr);
        root.getOrCreateChildWithName ("sampleClear", nullptr);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setSamplePadAccess ([this] { return &pads; });
        bridge->setClock ([this] { return now; });
        bridge->setFaderSourceLevelNames ({ "micLevel", "chatLevel", "musicLevel", "gameLevel" });
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        bridge.reset();
        SimulatedDeviceSession::TearDown();
    }

    // What the main content component does on "user:".
    void deliver()
    {
        uint32_t bits = 0;
        ASSERT_TRUE (eventually ([&] { return (bits |= dice->takeNotificationBits()) != 0; }));
        if ((bits & 0x80000000u) == 0)
        {
            bridge->handleMomentaryButtons (bits);
            return;
        }
        std::array<uint8_t, 12> block {};
        uint32_t length = 12;
        dice->sendCommand (0x800, 0, nullptr, 0, block.data(), &length);
        ASSERT_EQ (length, 12u);
        const uint32_t word = block[0] | (block[1] << 8) | (block[2] << 16) | ((uint32_t) block[3] << 24);
        bridge->applyButtonStates (word & 0x3FFFFFFFu);
        for (int i = 0; i < 4; ++i)
        {
            if (! haveBlock || block[(size_t) (4 + i)] != lastBlock[(size_t) (4 + i)])
                bridge->applyEncoderValue ((int8_t) block[(size_t) (4 + i)], i);
            if (! haveBlock || block[(size_t) (8 + i)] != lastBlock[(size_t) (8 + i)])
                bridge->applyFaderValue (block[(size_t) (8 + i)], i);
        }
        lastBlock = block;
        haveBlock = true;
    }

    void press (int bit) { RavixSim_press (device, bit); deliver(); }
    void release (int bit) { RavixSim_release (device, bit); deliver(); }

    int32_t state (int item, uint32_t index)
    {
        int32_t value = 0;
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    juce::var property (const juce::String& tree, const juce::String& name) { return root.getChildWithName (tree)[juce::Identifier (name)]; }

    juce::ValueTree root = makeFixtureModel();
    int device = -1;
    int64_t now = 100000;
    RecordedPads pads;
    std::unique_ptr<ControlValueChangeListener> bridge;
    std::array<uint8_t, 12> lastBlock {};
    bool haveBlock = false;
};
} // namespace

TEST_F (DeviceEvents, HeldPresetBlinksAndIsCopiedOntoTheNextReleasedPreset)
{
    press (0); // effects1, lit
    EXPECT_TRUE (bridge->isBlinkTimerRunning (0));
    now += 1500;
    bridge->blinkTimerTick (0);
    EXPECT_EQ (property ("effects1", "effects1blink").toString(), "1");
    EXPECT_EQ (state (RavixSimStateLight, 0), 3); // blinking
    release (0);
    EXPECT_EQ (property ("effects1", "effects1blink").toString(), "1"); // the hold was handled by the tick

    auto reverb2 = root.getChildWithName ("reverbEncoder").getChildWithName ("reverbEncoderpreset2");
    press (5);
    release (5); // effects2 receives the preset of effects1
    EXPECT_EQ ((int) reverb2["REVERB_DECAY"], 40);
    EXPECT_EQ ((int) reverb2["REVERB_KNOB_POSITION"], 12);
    EXPECT_FALSE ((bool) property ("effects1", "effects1blink"));
    EXPECT_FALSE (bridge->isBlinkTimerRunning (0));
}

TEST_F (DeviceEvents, ShortPressesOfTheSelectedPresetTapTheTempo)
{
    root.getChildWithName ("effects1").setProperty ("effects1state", "0", nullptr);
    auto echo = root.getChildWithName ("echoEncoder").getChildWithName ("echoEncoderpreset1");
    press (0);
    release (0);
    now += 500;
    press (0);
    release (0);
    EXPECT_EQ ((int) echo["DELAY_TEMPO"], 120);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 31), 120);
}

TEST_F (DeviceEvents, EffectSwitchesToggleTheirStateAndTheDeviceFollows)
{
    press (21);
    release (21);
    EXPECT_EQ (property ("fxClear", "fxClearstate").toString(), "1");
    EXPECT_EQ (state (RavixSimStateLight, 21), 1);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 214), 1); // reverb block on
    press (21);
    release (21);
    EXPECT_EQ (property ("fxClear", "fxClearstate").toString(), "0");
    EXPECT_EQ (state (RavixSimStateEffectParameter, 214), 0);
}

TEST_F (DeviceEvents, EncoderTurnsAndFaderMovesReachTheModel)
{
    RavixSim_moveEncoder (device, 2, 24);
    deliver();
    EXPECT_EQ ((int) root.getChildWithName ("reverbEncoder").getChildWithName ("reverbEncoderpreset1")["REVERB_KNOB_POSITION"], 24);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 118), 0);
    RavixSim_moveEncoder (device, 2, 0);
    deliver();
    EXPECT_EQ (state (RavixSimStateEffectParameter, 118), -36);

    // Fader 3 holds the music (list index 2): its level follows, and nothing goes back.
    RavixSim_clearCommandLog (device);
    RavixSim_moveFader (device, 2, 99);
    deliver();
    EXPECT_EQ ((int) property ("mixerTree", "musicLevel"), 99);
    for (const auto& command : vendorCommands (device))
        EXPECT_NE (command.category, 0x806);
}

TEST_F (DeviceEvents, PadsReachThePlaybackEngineAndTheClearButtonDeletesOnce)
{
    RavixSim_momentary (device, 1u << 23);
    deliver();
    press (8); // pad 1 held
    release (8);
    press (18); // sampler clear
    EXPECT_TRUE (bridge->isSampleClearArmed());
    EXPECT_TRUE ((bool) property ("sampleClear", "sampleClearstate"));
    release (18);
    EXPECT_TRUE (bridge->isSampleClearArmed()); // releasing everything leaves it armed
    RavixSim_momentary (device, 1u << 22);
    deliver();
    RavixSim_momentary (device, 1u << 22);
    deliver();
    EXPECT_EQ (pads.events.joinIntoString (","), "pad 1 kind 0,pad 1 kind 1,pad 1 kind 1,delete 0,pad 0 kind 0");
    EXPECT_FALSE (bridge->isSampleClearArmed());
}
