/*
 * Checks that changes on the mic page arrive in a simulated device. A control or a profile load
 * writes the shared value tree, ControlValueChangeListener picks the change up, and
 * flushPendingChanges() sends it on, after which a test reads the device's state or its command
 * log. Each test calls start() first, since it plugs in the chosen model, joins bridge and page on
 * one tree and empties the log once the starting traffic is through.
 */
#include "MicTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DeviceValues.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

// The mic page writes the model only; the real bridge takes each change through the real
// transport into the simulated device. A mic profile load is pinned with golden traces:
// RAVIX_UPDATE_GOLDEN=1 rewrites them from what the device received.
namespace
{
const auto& micDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// A mic profile unlike the fixture model in every mic tree.
juce::File writeFixtureProfile()
{
    const auto source = makeMicModel();
    auto dsp = source->getChildWithName (Ids::dspTree);
    // loadFixtureProfile() waits for exactly this threshold to see that the profile has arrived,
    // so the two numbers must change together.
    dsp.setProperty (Ids::MIC_COMP_THRESHOLD, -24, nullptr);
    dsp.setProperty ("MIC_EQ_2KHZ_GAIN", 4, nullptr);
    dsp.setProperty ("MIC_MINI_EQ_3KHZ_GAIN", -5, nullptr);
    juce::ValueTree view (Ids::micProfileUI);
    // The view state travels in a tree of its own; loadFixtureProfile() reads this flag back to
    // show that it was loaded along with the parameters.
    view.setProperty (Ids::compAdvanced, true, nullptr);
    return writeMicProfileFile ("Fixture", { dsp, source->getChildWithName (Ids::setupTree), view });
}

class MicOnTheDevice : public SimulatedDeviceSession
{
protected:
    // Called from the test body and not from SetUp(), because each test chooses its model. The
    // product id is set before the device is attached and the page is built.
    void start (int model)
    {
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
        const int productId = model == RavixSimModelMini ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull;
        setConnectedProduct (productId);
        device = plugAndAttach (model);
        // The lambda looks up the session's interface at each call and captures the fixture, so
        // the bridge must be gone before the session is torn down.
        bridge = std::make_shared<ControlValueChangeListener> ([this] { return dice.get(); }, *root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        tab = std::make_unique<MicTab> (productId, root);
        tab->manager.setControlBridge (bridge);
        // The page's first profile load comes with the manager's message.
        ASSERT_TRUE (eventually ([this] { return (int) tab->dsp()[Ids::MIC_COMP_SELECT] == 1; }));
        settle();
        // Sends what the first profile load changed before the log is emptied; otherwise those
        // commands would turn up in the test's trace.
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    // Takes things down in the reverse order of start(): the page, whose manager was given the
    // bridge, then the bridge, then the session they both worked on.
    void TearDown() override
    {
        tab.reset();
        bridge.reset();
        ValueEntrySliders::unregisterKinds();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }
    int32_t effectParameter (const char* name)
    {
        return state (RavixSimStateEffectParameter, (uint32_t) ControlTables::deviceParameterIndex (name));
    }
    // The table's entry numbers are one higher than the index the device state takes, hence the -
    // 1.
    int32_t miniParameter (const char* name)
    {
        return state (RavixSimStateMiniParameter, (uint32_t) ControlTables::miniParameterEntry (name) - 1);
    }
    // The Mini's state is compared as the bit pattern of a float held in an integer. The expected
    // value goes through the same conversion, so the comparison can be exact.
    static int32_t miniBits (const char* name, int value)
    {
        return (int32_t) DeviceValues::floatBits (DeviceValues::miniValue (name, value));
    }

    void moveCompressorAmount (double amount)
    {
        // The synchronous notification lets the slider's listeners write the model before the
        // flush that follows; a later notification could miss it.
        tab->page()
            .getCompressor()
            .findSlider ("MIC_COMP_MACRO")
            ->getSlider()
            .setValue (amount, juce::sendNotificationSync);
        bridge->flushPendingChanges();
    }

    // Loads the fixture profile and compares what the device received with the trace: the whole
    // setup, each parameter once, in as few commands as could carry it.
    void loadFixtureProfile (const juce::String& trace)
    {
        ASSERT_TRUE (tab->manager.loadMicProfile (writeFixtureProfile()));
        // The values may reach the model after loadMicProfile() has returned, so the flush has to
        // wait for them.
        ASSERT_TRUE (eventually ([this] { return (int) tab->dsp()[Ids::MIC_COMP_THRESHOLD] == -24; }));
        bridge->flushPendingChanges();
        EXPECT_TRUE ((bool) tab->profileUI()[Ids::compAdvanced]);
        const auto commands = vendorCommands (device);
        // The minimum is worked out from the received commands themselves, so equality means that
        // the same content could not have been sent in fewer.
        EXPECT_EQ (commands.size(), fewestCommands (commands)) << traceText (commands);
        expectGoldenText (juce::File (RAVIX_GOLDEN_DIR).getChildFile (trace + ".trace"), traceText (commands) + "\n");
    }

    // One tree for both sides: the bridge takes it by reference and the page shares the pointer,
    // so a write by the page is a change the bridge can see.
    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (makeFixtureModel());
    int device = -1;
    std::shared_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<MicTab> tab;
};

} // namespace

TEST_F (MicOnTheDevice, CompressorAmountReachesTheFullSizeDevice)
{
    start (RavixSimModelFull);
    moveCompressorAmount (45);
    // The full-size device's values are compared as plain integers, without the float conversion
    // the Mini needs.
    EXPECT_EQ (effectParameter ("MIC_COMP_THRESHOLD"), -17);
    EXPECT_EQ (effectParameter ("MIC_COMP_MAKEUPGAIN"), 6);
}

TEST_F (MicOnTheDevice, CompressorAmountAndBassMacroReachTheMini)
{
    start (RavixSimModelMini);
    moveCompressorAmount (45);
    EXPECT_EQ (miniParameter ("MIC_COMP_THRESHOLD"), miniBits ("MIC_COMP_THRESHOLD", -17));
    EXPECT_EQ (miniParameter ("MIC_COMP_MAKEUPGAIN"), miniBits ("MIC_COMP_MAKEUPGAIN", 6));

    // The first macro slider moves the two lowest Mini bands, 90HZ and 250HZ, together.
    tab->page().getEqualiser().getMacroSliders()[0]->getSlider().setValue (-4, juce::sendNotificationSync);
    bridge->flushPendingChanges();
    EXPECT_EQ (miniParameter ("MIC_MINI_EQ_90HZ_GAIN"), miniBits ("MIC_MINI_EQ_90HZ_GAIN", -4));
    EXPECT_EQ (miniParameter ("MIC_MINI_EQ_250HZ_GAIN"), miniBits ("MIC_MINI_EQ_250HZ_GAIN", -4));
    // The next band up must not have followed the macro.
    EXPECT_NE (miniParameter ("MIC_MINI_EQ_500HZ_GAIN"), miniBits ("MIC_MINI_EQ_500HZ_GAIN", -4));
}

TEST_F (MicOnTheDevice, AMicProfileLoadSendsTheWholeMicSetupToTheFullSizeDevice)
{
    start (RavixSimModelFull);
    loadFixtureProfile ("mic_profile_load_full");
    // These checks do not depend on the golden file, so they still pin the two values when the
    // trace is rewritten.
    EXPECT_EQ (effectParameter ("MIC_COMP_THRESHOLD"), -24);
    EXPECT_EQ (effectParameter ("MIC_EQ_2KHZ_GAIN"), 4);
}

TEST_F (MicOnTheDevice, AMicProfileLoadSendsTheWholeMicSetupToTheMini)
{
    // Of the values checked below, the equaliser gain of -5 belongs to a Mini parameter, while the
    // threshold of -24 has the same name on both models.
    start (RavixSimModelMini);
    loadFixtureProfile ("mic_profile_load_mini");
    EXPECT_EQ (miniParameter ("MIC_MINI_EQ_3KHZ_GAIN"), miniBits ("MIC_MINI_EQ_3KHZ_GAIN", -5));
    EXPECT_EQ (miniParameter ("MIC_COMP_THRESHOLD"), miniBits ("MIC_COMP_THRESHOLD", -24));
}
