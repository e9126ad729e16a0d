#include "FixtureModel.h"
#include "SimulatedDeviceSession.h"

#include "standins/tusbaudio/RavixSimDeviceState.h"

#include "core/AppFolders.h"
#include "device/transport/BusConfig.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VirtualMixer.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"

#include <juce_graphics/juce_graphics.h>

// The bridge's output through the real transport into the simulated device, compared with
// checked-in traces: number, order, opcodes and bytes of the vendor commands are the contract.
// RAVIX_UPDATE_GOLDEN=1 rewrites the traces from what the device received.
namespace
{
const auto& goldenTraceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

class GoldenTrace : public SimulatedDeviceSession
{
protected:
    void TearDown() override
    {
        bridge.reset();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    // Plugs a device, attaches it and connects a bridge on the fixture model.
    void connect (int model = RavixSimModelFull)
    {
        device = RavixSim_plug (model);
        setConnectedProduct (model == RavixSimModelMini ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull);
        auto& interface = createInterface();
        interface.attachDevice();
        ASSERT_TRUE (interface.hasDevice());
        RavixSim_clearCommandLog (device);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setDeviceConnected (true);
    }

    void connectAndSendStartUp (int model = RavixSimModelFull)
    {
        connect (model);
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    // What the device received since the last call, as trace lines.
    juce::String takeTrace()
    {
        const auto text = traceText (vendorCommands (device)) + "\n";
        RavixSim_clearCommandLog (device);
        return text;
    }

    void expectTrace (const juce::String& name) { expectText (name, takeTrace()); }

    void expectText (const juce::String& name, const juce::String& actual)
    {
        expectGoldenText (juce::File (RAVIX_GOLDEN_DIR).getChildFile (name + ".trace"), actual);
    }

    // What the simulated device now holds for one item; -999 when nothing set it.
    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }

    // A profile load as the loader does it: sending held, the whole model pushed, sending
    // released, the mutes resynchronised.
    void loadProfile()
    {
        bridge->setProfileLoading (true);
        bridge->setSendingEnabled (false);
        bridge->sendAllProperties();
        bridge->setSendingEnabled (true);
        bridge->setProfileLoading (false);
    }

    static uint32_t cell (uint32_t row, uint32_t column) { return row * 13 + column; }
    static int32_t bits (float value) { return (int32_t) ControlValueChangeListener::floatBits (value); }

    juce::ValueTree child (const juce::String& name) { return root.getOrCreateChildWithName (name, nullptr); }

    juce::ValueTree root = makeFixtureModel();
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
};
} // namespace

TEST_F (GoldenTrace, FirstFlushAfterConnection)
{
    connect();
    bridge->flushPendingChanges();
    expectTrace ("first_flush");

    EXPECT_EQ (state (RavixSimStateFaderChannel, 1), 5); // chat
    EXPECT_EQ (state (RavixSimStateFaderDisplay, 3), 0x0101);
    EXPECT_EQ (state (RavixSimStateEncoderPosition, 1), -5);
    EXPECT_EQ (state (RavixSimStateEncoderConfiguration, 2), 0x0200);
    EXPECT_EQ (state (RavixSimStateMute, 10), 0);
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (2, 6)), 0x1000); // mic to sampler until first written
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (3, 3)), 0x2000); // mic to stream, right
    EXPECT_EQ (state (RavixSimStateEffectParameter, 17), -40); // gate threshold
    EXPECT_EQ (state (RavixSimStateEffectParameter, 21), -10); // gate attenuation 20
    EXPECT_EQ (state (RavixSimStateEffectParameter, 248), 40); // 63 Hz as a frequency index
    EXPECT_EQ (state (RavixSimStateEffectParameter, 294), 16); // default index, not converted twice
    EXPECT_EQ (state (RavixSimStateMiniParameter, 1), 2686976); // dynamic gain of mic type 0
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x50000), bits (1200.0f));
    EXPECT_EQ (state (RavixSimStateColour, 0), 0xABCDEF);
    EXPECT_EQ (state (RavixSimStateColour, 9), 0x445566); // logo colour 1 shown with COLOUR2
}

// A dsp tree that holds nothing: every parameter goes out with its default. A default that is
// a model value (the ratio's index 0) reaches the device as that value would from the tree.
TEST_F (GoldenTrace, FirstFlushOfDefaultsOnTheMini)
{
    child ("dspTree").removeAllProperties (nullptr);
    connect (RavixSimModelMini);
    bridge->flushPendingChanges();
    expectTrace ("first_flush_mini");
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x60300), bits (1.0f));
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x30900), bits (-61.0f));
    EXPECT_EQ (state (RavixSimStateEffectParameter, 21), -61);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 294), 16);

    auto dsp = child ("dspTree");
    for (const auto& row : ControlTables::parameterDefaults())
    {
        const auto name = row.name.toString();
        const auto index = (uint32_t) ControlTables::deviceParameterIndex (name.toRawUTF8());
        const auto entry = ControlTables::miniParameterEntry (name.toRawUTF8());
        // Device values already, and the bleep, which comes from the settings.
        if (name.contains ("MIC_GATE_ATTEN") || name.contains ("BLEEP") || (name.contains ("_F") && index != 0))
            continue;
        SCOPED_TRACE (name);
        const auto effectAtStart = state (RavixSimStateEffectParameter, index);
        const auto miniAtStart = state (RavixSimStateMiniParameter, (uint32_t) (entry - 1));
        dsp.setProperty (row.name, row.value, nullptr);
        if (index != 0)
        {
            EXPECT_EQ (state (RavixSimStateEffectParameter, index), effectAtStart);
        }
        if (entry != 0)
        {
            EXPECT_EQ (state (RavixSimStateMiniParameter, (uint32_t) (entry - 1)), miniAtStart);
        }
    }
}

TEST_F (GoldenTrace, MixerLevelAndRoutingCell)
{
    connectAndSendStartUp();
    child ("mixerTree").setProperty ("gameLevel", 99, nullptr);
    child ("submixerTree").setProperty ("lineOutLevel", 12, nullptr);
    expectTrace ("mixer_level");
    EXPECT_EQ (state (RavixSimStateLevel, 4), 99);
    EXPECT_EQ (state (RavixSimStateLevel, 0x1A), 12);
    child ("mixerTree").setProperty ("micToStream", 0, nullptr);
    child ("mixerTree").setProperty ("sampleToLineOut", 8192, nullptr);
    expectTrace ("routing_cell");
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (16, 8)), 0x2000);
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (17, 9)), 0x2000);
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (2, 2)), 0);
}

TEST_F (GoldenTrace, EffectParameters)
{
    connectAndSendStartUp();
    auto reverb = child ("reverbEncoder").getChildWithName ("reverbEncoderpreset1");
    reverb.setProperty ("REVERB_DECAY", 55, nullptr);
    reverb.setProperty ("REVERB_KNOB_POSITION", 3, nullptr);
    child ("megaphoneEffect").getChildWithName ("megaphoneEffectpreset1").setProperty ("TRANS_DIST_AMT", -4, nullptr);
    child ("selectedContext").setProperty ("selectedEffectBank", "effects2", nullptr);
    expectTrace ("effect_parameter");
    EXPECT_EQ (state (RavixSimStateEffectParameter, 118), -22); // reverb level of bank 2's knob 5
    EXPECT_EQ (state (RavixSimStateEffectParameter, 47), 55);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 60), -4);
    EXPECT_EQ (state (RavixSimStateEncoderPosition, 2), 5);
}

TEST_F (GoldenTrace, MicParameterFullSize)
{
    connectAndSendStartUp();
    auto dsp = child ("dspTree");
    dsp.setProperty ("MIC_EQ_1KHZ_F", 1000, nullptr);
    dsp.setProperty ("MIC_GATE_ATTEN", 70, nullptr);
    dsp.setProperty ("MIC_COMP_RATIO", 9, nullptr);
    child ("setupTree").setProperty ("MIC_TYPE", 1, nullptr);
    child ("setupTree").setProperty ("CONDENSER_MIC_GAIN", 3000000, nullptr);
    expectTrace ("mic_parameter_full");
    EXPECT_EQ (state (RavixSimStateEffectParameter, 285), 135);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 21), -22);
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x60300), bits (4.0f));
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0), 1);
    EXPECT_EQ (state (RavixSimStateMiniParameter, 2), 3000000);
}

TEST_F (GoldenTrace, MicParameterMini)
{
    connectAndSendStartUp (RavixSimModelMini);
    auto dsp = child ("dspTree");
    dsp.setProperty ("MIC_MINI_EQ_3KHZ_F", 4200, nullptr);
    dsp.setProperty ("MIC_MINI_EQ_3KHZ_GAIN", -6, nullptr);
    dsp.setProperty ("MIC_COMP_ATTACK", 12, nullptr);
    dsp.setProperty ("BLEEP_LEVEL", -20, nullptr);
    child ("diceTree").setProperty ("MIC_GAIN_TRS", 2500000, nullptr);
    expectTrace ("mic_parameter_mini");
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x50003), bits (4200.0f));
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x50004), bits (-6.0f));
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x70100), bits (-20.0f * 65536.0f));
    EXPECT_EQ (state (RavixSimStateMiniParameter, 3), 2500000);
}

// Leaving the mic meter mode on the Mini: the mic level back first, then the gate
// attenuation, then the mic fader's mute.
TEST_F (GoldenTrace, LeavingMeterModeOnTheMini)
{
    connectAndSendStartUp (RavixSimModelMini);
    loadProfile();
    auto& mixer = bridge->getVirtualMixer();
    mixer.muteButtonPressed (1);
    mixer.muteButtonReleased (1);
    ASSERT_EQ (state (RavixSimStateMute, 0), 1);
    auto setup = child ("setupTree");
    setup.setProperty ("pollMeterLevel", true, nullptr);
    ASSERT_EQ (state (RavixSimStateMute, 0), 0);
    RavixSim_clearCommandLog (device);

    setup.setProperty ("pollMeterLevel", false, nullptr);
    expectTrace ("leave_meter_mode");
    EXPECT_EQ (state (RavixSimStateLevel, 0), 200);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 21), -10); // attenuation 20 again
    EXPECT_EQ (state (RavixSimStateMiniParameter, 0x30900), bits (-10.0f));
    EXPECT_EQ (state (RavixSimStateMute, 0), 1);
}

// "bleepLevel" of "globalTree" is the bleep's level (channel 11 of mix A); the mixes' own
// "bleepLevel" is not sent.
TEST_F (GoldenTrace, GlobalBleepLevelReachesTheDevice)
{
    connectAndSendStartUp();
    child ("mixerTree").setProperty ("bleepLevel", 40, nullptr);
    EXPECT_EQ (state (RavixSimStateLevel, 11), -999);
    child ("globalTree").setProperty ("bleepLevel", 90, nullptr);
    EXPECT_EQ (state (RavixSimStateLevel, 11), 90);
    child ("globalTree").setProperty ("headphoneLevel", 10, nullptr);
    EXPECT_EQ (state (RavixSimStateLevel, 8), -999);
}

TEST_F (GoldenTrace, ColourAnimationAndLights)
{
    connectAndSendStartUp();
    child ("mute3").setProperty ("mute3colour0", "FF00AA55", nullptr);
    child ("effects4").setProperty ("effects4colour1", "FFFFFFFF", nullptr);
    expectTrace ("colour");
    EXPECT_EQ (state (RavixSimStateColour, 16), 0x00AA55);
    EXPECT_EQ (state (RavixSimStateColour, 84), 0); // second colour hidden without a COLOUR2 style
    child ("animationTree").setProperty ("animationMode", 3, nullptr);
    child ("animationTree").setProperty ("mod3", 7, nullptr);
    expectTrace ("animation");
    EXPECT_EQ (state (RavixSimStateAnimation, 0), 1);
    EXPECT_EQ (state (RavixSimStateAnimation, 1), 3);
    EXPECT_EQ (state (RavixSimStateAnimation, 4), 7);
}

TEST_F (GoldenTrace, ScribbleStrip)
{
    // A white frame with a black middle, drawn at another size than the strip's.
    juce::Image picture (juce::Image::ARGB, 312, 128, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.fillRect (40, 20, 232, 88);
    }
    const auto file = getAppDataFolder().getChildFile ("scribble2.png");
    file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    connectAndSendStartUp();
    child ("scribble2").setProperty ("scribble2bitmap", "scribble2.png", nullptr);
    // A path out of the application-data folder is not read: the strip gets an empty bitmap.
    child ("scribble3").setProperty ("scribble3bitmap", "../scribble3.png", nullptr);
    expectTrace ("scribble_strip");
    EXPECT_EQ (state (RavixSimStateScribblePixel, (1 << 16) | (0 << 8) | 14), 1); // white frame
    EXPECT_EQ (state (RavixSimStateScribblePixel, (1 << 16) | (32 << 8) | 78), 0); // black middle
    EXPECT_EQ (state (RavixSimStateScribblePixel, (2 << 16) | (32 << 8) | 78), -999); // refused picture
}

TEST_F (GoldenTrace, ProfileLoadIsSentAsOneBatch)
{
    connectAndSendStartUp();
    bridge->setProfileLoading (true);
    bridge->setSendingEnabled (false);

    // The loader merges the profile's trees, then pushes the whole model. The chat (fader 2)
    // is muted to the phones, the music (fader 3) muted by a hold although its function is
    // the stream only.
    child ("mixerTree").setProperty ("musicLevel", 77, nullptr);
    child ("mixerTree").setProperty ("musicToHP", 8192, nullptr);
    child ("mixerTree").setProperty ("micToChat", 8192, nullptr);
    child ("FaderMeter3").setProperty ("FaderMeter3listIndex", 7, nullptr);
    child ("mute2").setProperty ("mute2colour0", "FF0000FF", nullptr);
    child ("mute2").setProperty ("mute2Function", "Mute to Phones", nullptr);
    child ("mute2").setProperty ("mute2state", "1", nullptr);
    child ("mute3").setProperty ("mute3Function", "Mute to Stream", nullptr);
    child ("mute3").setProperty ("mute3blink", "1", nullptr);
    child ("mute3").setProperty ("mute3state", "1", nullptr);
    child ("dspTree").setProperty ("MIC_DEESS_AMOUNT", 30, nullptr);
    bridge->sendAllProperties();
    EXPECT_TRUE (vendorCommands (device).empty());

    bridge->setSendingEnabled (true);
    bridge->setProfileLoading (false);
    expectTrace ("profile_load");
    EXPECT_EQ (state (RavixSimStateFaderChannel, 3), 6);
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (14, 0)), 0x2000);
    EXPECT_EQ (state (RavixSimStateEffectParameter, 11), 30);
    EXPECT_EQ (state (RavixSimStateColour, 14), 0x0000FF);
    EXPECT_EQ (state (RavixSimStateLevel, 5), 180);
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (12, 0)), 0); // chat kept from the phones
    EXPECT_EQ (state (RavixSimStateRoutingCell, cell (2, 4)), 0); // and the mic from the chat
    EXPECT_EQ (state (RavixSimStateLight, 14), 3); // music muted by hold: blinking
    EXPECT_EQ (state (RavixSimStateMute, 7), 1);
    EXPECT_EQ (state (RavixSimStateLevel, 7), 0); // parked
    EXPECT_EQ (bridge->getVirtualMixer().getStrip (7)->levels.getSavedLevel (0), 77);
}

// Muting and unmuting the mic (fader 1) and the chat (fader 2) under each mute function:
// channel mutes, parked levels, lights, the mic input mute and the routing rows.
TEST_F (GoldenTrace, RoutingOfEachMuteFunction)
{
    auto mixerTree = child ("mixerTree");
    for (const auto* input : { "mic", "chat" })
        for (const auto* output : { "HP", "Stream", "Chat", "LineOut" })
            mixerTree.setProperty (juce::String (input) + "To" + output, 8192, nullptr);
    connectAndSendStartUp();
    loadProfile();
    auto& mixer = bridge->getVirtualMixer();
    const auto click = [&mixer] (int index) {
        mixer.muteButtonPressed (index);
        mixer.muteButtonReleased (index);
    };

    juce::String text;
    for (int function = 0; function <= 4; ++function)
    {
        const auto name = ControlValueChangeListener::muteFunctionName (function);
        child ("mute1").setProperty ("mute1Function", name, nullptr);
        child ("mute2").setProperty ("mute2Function", name, nullptr);
        RavixSim_clearCommandLog (device);
        for (const auto* step : { "muted", "unmuted" })
        {
            click (1);
            click (2);
            text << "# " << name << ", " << step << "\n" << takeTrace();
        }
    }
    expectText ("mute_routing", text);
}

// The mix assignment: a held flush sends the monitored mix before the assignment, each once,
// with the latest state; a fresh listener sends nothing, and a stray headphones mix nothing.
TEST_F (GoldenTrace, MixAssignment)
{
    connectAndSendStartUp();
    bridge->flushPendingChanges();
    EXPECT_EQ (takeTrace(), "\n"); // nothing before the first change

    auto mixRouting = child ("mixRoutingTree");
    juce::String text;
    bridge->setSendingEnabled (false);
    mixRouting.setProperty ("stream", 2, nullptr);
    mixRouting.setProperty ("headphone", 2, nullptr);
    bridge->flushPendingChanges();
    EXPECT_EQ (takeTrace(), "\n");
    bridge->setSendingEnabled (true);
    bridge->flushPendingChanges();
    text << "# stream and headphone on mix B, sent when released\n" << takeTrace();
    const int32_t assigned[] { 4, 6, 0x0E, 8, 0x0E, 0x0E, 2, 0x0E };
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ (state (RavixSimStateMixAssignment, i), assigned[i]) << i;
    EXPECT_EQ (state (RavixSimStateMonitoredMix, 0), 1);

    mixRouting.setProperty ("stream", "1", nullptr);
    bridge->flushPendingChanges();
    text << "# stream back on mix A\n" << takeTrace();
    EXPECT_EQ (state (RavixSimStateMixAssignment, 2), 2);
    EXPECT_EQ (state (RavixSimStateMixAssignment, 6), 0x0E);

    auto submixer = child ("submixerTree");
    submixer.setProperty ("stream", 2, nullptr);
    submixer.setProperty ("headphone", 1, nullptr);
    bridge->flushPendingChanges();
    text << "# the same names in another tree\n" << takeTrace();

    for (const juce::var& stray : { juce::var (0), juce::var (3), juce::var ("x") })
    {
        mixRouting.setProperty ("headphone", stray, nullptr);
        bridge->flushPendingChanges();
        text << "# headphone " << stray.toString() << "\n" << takeTrace();
    }
    EXPECT_EQ (state (RavixSimStateMonitoredMix, 0), 1);
    expectText ("mix_assignment", text);
}
