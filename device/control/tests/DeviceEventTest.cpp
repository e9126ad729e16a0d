#include "DeviceEventDelivery.h"
#include "FixtureModel.h"
#include "SimulatedDeviceSession.h"

#include "standins/tusbaudio/RavixSimDeviceState.h"

#include "device/transport/BusConfig.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VirtualMixer.h"
#include "testing/ProgramEnvironment.h"

// Scripted sessions on the simulated device's controls: the device's notifications are
// taken as the main content component takes them (pending bits, the state block read with
// 0x800) and handed to the bridge; the model and the device's state are checked afterwards.
// Time is the test's: hold timers are ticked by the test, tap tempo reads the test's clock.
namespace
{
const auto& deviceEventEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

struct RecordedPads : SamplePadTarget
{
    void handleSampleButton (int pad, int kind) override
    {
        events.add ("pad " + juce::String (pad) + " kind " + juce::String (kind));
    }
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
        auto cough = root.getOrCreateChildWithName ("muteChat", nullptr);
        cough.setProperty ("muteChatoffStyle", "DIMMED", nullptr);
        cough.setProperty ("coughButtonMuteSourceSelection", 0, nullptr);
        auto mixer = root.getChildWithName ("mixerTree");
        mixer.setProperty ("gameLevel", 120, nullptr);
        for (const auto* input : { "mic", "chat", "music", "game" })
            for (const auto* output : { "HP", "Stream", "Chat", "LineOut" })
                mixer.setProperty (juce::String (input) + "To" + output, 8192, nullptr);

        setConnectedProduct (kelva::dice::kProductIdFull);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setSamplePadAccess ([this] { return &pads; });
        bridge->setClock ([this] { return now; });
        bridge->setFaderSourceLevelNames (sourceLevelNames);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        // The profile as loaded at start-up: the mixer learns faders, mutes and levels.
        bridge->setProfileLoading (true);
        bridge->setSendingEnabled (false);
        bridge->sendAllProperties();
        bridge->setSendingEnabled (true);
        bridge->setProfileLoading (false);
        // The device's faders stand where the profile put the levels of their strips.
        for (int i = 0; i < 4; ++i)
        {
            RavixSim_moveFader (device, i, faderLevels[(size_t) i]);
            deliver();
        }
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        bridge.reset();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    void deliver() { delivery.deliver (*dice, *bridge); }

    void press (int bit)
    {
        RavixSim_press (device, bit);
        deliver();
    }
    void release (int bit)
    {
        RavixSim_release (device, bit);
        deliver();
    }

    int32_t state (int item, uint32_t index)
    {
        int32_t value = 0;
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    juce::var property (const juce::String& tree, const juce::String& name)
    {
        return root.getChildWithName (tree)[juce::Identifier (name)];
    }

    // The fader source list: level property of each list position.
    const juce::StringArray sourceLevelNames { "micLevel",       "chatLevel",    "musicLevel",           "gameLevel",
                                               "consoleLevel",   "lineInLevel",  "systemLevel",          "sampleLevel",
                                               "headphoneLevel", "lineOutLevel", "mic2headphoneSubLevel" };
    // Levels of the mic, chat, music and game, on faders 1 to 4.
    const std::array<uint8_t, 4> faderLevels { 200, 180, 150, 120 };
    juce::ValueTree root = makeFixtureModel();
    int device = -1;
    int64_t now = 100000;
    RecordedPads pads;
    std::unique_ptr<ControlValueChangeListener> bridge;
    DeviceEventDelivery delivery;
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
    EXPECT_EQ (
        (int) root.getChildWithName ("reverbEncoder").getChildWithName ("reverbEncoderpreset1")["REVERB_KNOB_POSITION"],
        24);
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

// Every mute button of the faders (mic, chat, music, game) under every mute function: a short
// press mutes and the next unmutes; a hold of 1500 ms mutes by hold and blinks, and a press
// clears it. Afterwards the model, the button light, the channel mute, the level and the
// routing cells of the device show what the function means.
TEST_F (DeviceEvents, MuteButtonsUnderEachMuteFunction)
{
    const int muteBits[] { 4, 9, 14, 19 }; // also the lights of the buttons
    const int channels[] { 0, 5, 7, 4 };
    const int rows[] { 2, 12, 14, 10 };
    const int offLights[] { 4, 2, 2, 2 }; // DIMMEDCOLOUR2, DIMMED
    const int outputColumns[] { 2, 4, 0, 8 }; // stream, chat mic, phones, line out
    auto& mixer = bridge->getVirtualMixer();

    for (int function = 0; function <= 4; ++function)
    {
        for (int fader = 1; fader <= 4; ++fader)
        {
            const int i = fader - 1;
            const auto element = "mute" + juce::String (fader);
            const auto what = "fader " + juce::String (fader) + ", "
                              + ControlValueChangeListener::muteFunctionName (function);
            root.getChildWithName (element).setProperty (
                element + "Function", ControlValueChangeListener::muteFunctionName (function), nullptr);

            const auto expectState = [&] (int muteState, const char* step) {
                SCOPED_TRACE (what + ", " + step);
                EXPECT_EQ (mixer.getMute (fader)->getState(), muteState);
                EXPECT_EQ ((bool) property (element, element + "state"), muteState != 0);
                EXPECT_EQ ((bool) property (element, element + "blink"), muteState == 2);
                EXPECT_EQ (state (RavixSimStateLight, (uint32_t) muteBits[i]), muteState == 0   ? offLights[i]
                                                                               : muteState == 2 ? 3
                                                                                                : 1);

                // Muting everything (or by a hold) silences the channel; muting one output
                // only takes that output's route away.
                const bool silenced = muteState == 2 || (muteState == 1 && function == 0);
                EXPECT_EQ (state (RavixSimStateMute, (uint32_t) channels[i]), silenced ? 1 : 0);
                EXPECT_EQ (state (RavixSimStateLevel, (uint32_t) channels[i]), silenced ? 0 : faderLevels[(size_t) i]);
                for (int output = 1; output <= 4; ++output)
                {
                    const bool heldBack = (muteState == 1 && function == output) || (fader == 1 && silenced);
                    const auto column = (uint32_t) outputColumns[output - 1];
                    EXPECT_EQ (state (RavixSimStateRoutingCell, (uint32_t) rows[i] * 13 + column),
                               heldBack ? 0 : 0x2000)
                        << output;
                    EXPECT_EQ (state (RavixSimStateRoutingCell, (uint32_t) (rows[i] + 1) * 13 + column + 1),
                               heldBack ? 0 : 0x2000);
                }
                // Muting the voice chat mutes the mic towards the chat, unless only one other
                // output of the chat is muted.
                if (fader == 2)
                {
                    const bool micKept = muteState == 2 || (muteState == 1 && (function == 0 || function == 3));
                    EXPECT_EQ (state (RavixSimStateRoutingCell, 2 * 13 + 4), micKept ? 0 : 0x2000);
                }
            };

            press (muteBits[i]);
            release (muteBits[i]);
            expectState (1, "press");
            press (muteBits[i]);
            release (muteBits[i]);
            expectState (0, "second press");

            press (muteBits[i]);
            ASSERT_TRUE (mixer.getMute (fader)->isTimerRunning());
            now += 1600;
            mixer.getMute (fader)->timerCallback(); // the hold time has passed
            expectState (2, "hold");
            release (muteBits[i]);
            expectState (2, "release after the hold");
            press (muteBits[i]);
            EXPECT_FALSE (mixer.getMute (fader)->isTimerRunning());
            release (muteBits[i]);
            expectState (0, "press after the hold");
        }
    }
}

// The cough button in toggle mode, held for 1.6 s on the message loop's own timer.
TEST_F (DeviceEvents, HeldCoughButtonMutesTheMicByHold)
{
    root.getChildWithName ("muteChat").setProperty ("coughButtonToggleSetting", 1, nullptr);
    press (23);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1600);
    release (23);
    EXPECT_EQ (bridge->getVirtualMixer().getCoughMute().getState(), 2);
    EXPECT_TRUE ((bool) property ("muteChat", "coughButtonIsOn"));
    EXPECT_TRUE ((bool) property ("muteChat", "blink"));
    EXPECT_EQ (state (RavixSimStateLight, 23), 3);
    EXPECT_EQ (state (RavixSimStateMute, 0), 1);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 344), 1); // the mic input mute
    EXPECT_EQ (state (RavixSimStateRoutingCell, 2 * 13 + 2), 0);

    press (23);
    release (23);
    EXPECT_FALSE ((bool) property ("muteChat", "coughButtonIsOn"));
    EXPECT_EQ (state (RavixSimStateLight, 23), 2);
    EXPECT_EQ (state (RavixSimStateMute, 0), 0);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 344), 0);
    EXPECT_EQ (state (RavixSimStateRoutingCell, 2 * 13 + 2), 0x2000);
}

// Fader 1 takes each source that has a strip in turn; the device's fader moves it.
TEST_F (DeviceEvents, FaderMovesReachTheSourceOfTheFader)
{
    const auto& channels = ControlTables::faderSourceChannels();
    auto& mixer = bridge->getVirtualMixer();
    auto fader = root.getChildWithName ("FaderMeter0");
    for (int listIndex = 0; listIndex < (int) channels.size(); ++listIndex)
    {
        const auto channel = channels[(size_t) listIndex];
        const auto strip = VirtualMixer::stripOfChannel (channel);
        if (strip < 0)
            continue; // the mic monitor has no strip to put on a fader
        SCOPED_TRACE (sourceLevelNames[listIndex]);
        fader.setProperty ("FaderMeter0listIndex", listIndex, nullptr);
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ (state (RavixSimStateFaderChannel, (uint32_t) f - 1),
                       mixer.getStripOnFader (f)->getDeviceChannel());
        EXPECT_EQ (state (RavixSimStateFaderChannel, 0), channel);

        RavixSim_clearCommandLog (device);
        const auto position = (uint8_t) (10 + listIndex);
        RavixSim_moveFader (device, 0, position);
        deliver();
        EXPECT_EQ ((int) property ("mixerTree", sourceLevelNames[listIndex]), position);
        EXPECT_EQ (mixer.getStrip (strip)->levels.getLevel (0), position);
        for (const auto& command : vendorCommands (device))
            EXPECT_NE (command.category, 0x806) << "the device's own fader is not sent back";
    }
}

// The mic meter mode unmutes the mic fader and sets the mic to its metering level, then
// puts both back.
TEST_F (DeviceEvents, MicMeterModeUnmutesTheMicFaderMeanwhile)
{
    press (4);
    release (4);
    ASSERT_EQ (state (RavixSimStateMute, 0), 1);
    auto setup = root.getChildWithName ("setupTree");
    setup.setProperty ("pollMeterLevel", true, nullptr);
    EXPECT_EQ (state (RavixSimStateMute, 0), 0);
    EXPECT_EQ (state (RavixSimStateLevel, 0), 207);
    EXPECT_FALSE ((bool) property ("mute1", "mute1state"));
    setup.setProperty ("pollMeterLevel", false, nullptr);
    EXPECT_EQ (state (RavixSimStateMute, 0), 1);
    EXPECT_TRUE ((bool) property ("mute1", "mute1state"));
    EXPECT_EQ (bridge->getVirtualMixer().getStrip (0)->levels.getSavedLevel (0), 200);
}

// Which faders the meter mode takes for the mic: a fader whose source's level name holds
// "micLevel". The mixer decides by the strip on the fader (device channel 0); over every
// source of the list both rules must agree.
TEST_F (DeviceEvents, MeterModeTakesTheFadersWhoseSourceIsTheMicLevel)
{
    const auto& channels = ControlTables::faderSourceChannels();
    ASSERT_EQ ((int) channels.size(), sourceLevelNames.size());
    auto& mixer = bridge->getVirtualMixer();
    const auto click = [&mixer] {
        mixer.muteButtonPressed (1);
        mixer.muteButtonReleased (1);
    };
    auto fader = root.getChildWithName ("FaderMeter0");
    auto setup = root.getChildWithName ("setupTree");
    for (int listIndex = 0; listIndex < sourceLevelNames.size(); ++listIndex)
    {
        SCOPED_TRACE (sourceLevelNames[listIndex]);
        const bool micByName = sourceLevelNames[listIndex].contains ("micLevel");
        EXPECT_EQ (micByName, channels[(size_t) listIndex] == 0);

        fader.setProperty ("FaderMeter0listIndex", listIndex, nullptr);
        click();
        const auto stateBefore = mixer.getMute (1)->getState();
        ASSERT_NE (stateBefore, 0);
        setup.setProperty ("pollMeterLevel", true, nullptr);
        EXPECT_EQ (mixer.getMute (1)->getState(), micByName ? 0 : stateBefore);
        setup.setProperty ("pollMeterLevel", false, nullptr);
        EXPECT_EQ (mixer.getMute (1)->getState(), stateBefore);
        click();
        ASSERT_EQ (mixer.getMute (1)->getState(), 0);
    }
}

// The mic monitor as a fader source after start-up: the device's fader takes channel 9, the
// strip that left is unmuted, and the fader's mute button mutes the monitor's level.
TEST_F (DeviceEvents, TheMicMonitorOnAFaderIsMutedLikeAnySource)
{
    auto chatMute = root.getChildWithName ("mute2");
    chatMute.setProperty ("mute2Function", "Mute All", nullptr);
    root.getChildWithName ("mixerTree").setProperty ("mic2headphoneSubLevel", 140, nullptr);
    press (9);
    release (9);
    ASSERT_EQ (state (RavixSimStateMute, 5), 1);

    root.getChildWithName ("FaderMeter1").setProperty ("FaderMeter1listIndex", 10, nullptr);
    EXPECT_EQ (state (RavixSimStateFaderChannel, 1), 9);
    EXPECT_EQ (state (RavixSimStateMute, 5), 0);
    EXPECT_EQ (bridge->getVirtualMixer().getStrip (5)->mute.getState(), 0);
    EXPECT_EQ (state (RavixSimStateLevel, 9), 140);

    press (9);
    release (9);
    EXPECT_EQ (state (RavixSimStateLevel, 9), 0);
    EXPECT_EQ (state (RavixSimStateMute, 9), 1);
    press (9);
    release (9);
    EXPECT_EQ (state (RavixSimStateLevel, 9), 140);
    EXPECT_EQ (state (RavixSimStateMute, 9), 0);
}

// A source written by anyone but the fader page: the fader that gave its strip away takes the
// other's old source in the model too, and every listener but the bridge hears it.
TEST_F (DeviceEvents, AnExchangeOfFadersReachesTheModel)
{
    struct Heard : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
        {
            writes.add (property.toString() + "=" + tree[property].toString());
        }
        juce::StringArray writes;
    } heard;
    root.addListener (&heard);

    root.getChildWithName ("FaderMeter0").setProperty ("FaderMeter0listIndex", 2, nullptr);
    EXPECT_TRUE (property ("FaderMeter2", "FaderMeter2listIndex").isInt());
    EXPECT_EQ ((int) property ("FaderMeter2", "FaderMeter2listIndex"), 0);
    EXPECT_EQ (state (RavixSimStateFaderChannel, 0), 7);
    EXPECT_EQ (state (RavixSimStateFaderChannel, 2), 0);
    EXPECT_TRUE (heard.writes.contains ("FaderMeter2listIndex=0")) << heard.writes.joinIntoString (", ");

    // While a profile loads the model follows as well.
    bridge->setProfileLoading (true);
    root.getChildWithName ("FaderMeter1").setProperty ("FaderMeter1listIndex", 3, nullptr);
    EXPECT_EQ ((int) property ("FaderMeter3", "FaderMeter3listIndex"), 1);
    bridge->setProfileLoading (false);
    EXPECT_EQ (state (RavixSimStateFaderChannel, 1), 4);
    EXPECT_EQ (state (RavixSimStateFaderChannel, 3), 5);
    root.removeListener (&heard);
}
