/*
 * Works the colour page and its animation panel through their toggles, sliders and pickers and
 * checks what reaches the simulated device. The controls write the shared value tree, the bridge
 * turns its changes into vendor commands, and the tests read the device's state or its command
 * log. Each test calls open first, since the device model is chosen there. The log is emptied at
 * the end of open and by expectTrace, so a trace holds just the commands since the previous one.
 */
#include "LightingBatchSupport.h"

#include "lighting/GlobalColourConfig.h"

#include "device/control/VendorCommand.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"

// The global lighting page and its LED animation panel in front of the real bridge and the
// simulated device: the animation block the device ends up with, and the one batch of a Global
// colour choice. RAVIX_UPDATE_GOLDEN=1 rewrites the traces in golden/.
namespace
{
const auto& globalLightingEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

class GlobalLightingSimTest : public LightingDeviceTest
{
protected:
    void open (RavixSimModel simModel)
    {
        // The device comes first because connectDevice creates the host that takes the page.
        // Settling before the log is cleared lets start-up writes go out, so they cannot turn up
        // in a test's first trace.
        connectDevice (*root, 1000, 600, simModel);
        page = std::make_unique<GlobalColourConfig> (root, &recent, &predefined);
        page->setBounds (0, 0, 1000, 287);
        host->addAndMakeVisible (*page);
        settle (30);
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        // The page is a child of the host and works on the tree, so it goes before
        // disconnectDevice drops the host and the bridge.
        page.reset();
        disconnectDevice();
        SimulatedDeviceSession::TearDown();
    }

    std::vector<int> animationState() const
    {
        std::vector<int> bytes;
        for (uint32_t i = 0; i < 5; ++i)
        {
            // Starting at -1 keeps an entry that was not filled from passing for a real 0.
            int32_t value = -1;
            RavixSim_readState (device, RavixSimStateAnimation, i, &value);
            bytes.push_back (value);
        }
        return bytes;
    }

    void chooseMode (int position)
    {
        page->getLedAnimation().getModeList().getItem (position)->setToggleState (true, juce::sendNotification);
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (lightingProfile());
    ColourPalette recent;
    ColourPalette predefined;
    std::unique_ptr<GlobalColourConfig> page;
};
} // namespace

TEST_F (GlobalLightingSimTest, TheAnimationPanelSetsTheDevicesAnimationBlock)
{
    open (RavixSimModelFull);
    auto& led = page->getLedAnimation();
    chooseMode (2);
    led.getMod1Slider().setValue (37.0, juce::sendNotificationSync);
    led.getMod2Slider().setValue (10.0, juce::sendNotificationSync);
    led.getWaterfall().getDownArrow().setToggleState (true, juce::sendNotificationSync);
    settle (30);
    // Position 2 stores mode 2, the sliders give 37 and 10, and the down arrow is direction 0. The
    // leading 1 turns to 0 once None is chosen below, while the slider values stay.
    EXPECT_EQ (animationState(), (std::vector<int> { 1, 2, 37, 10, 0 }));
    const auto chosen = expectTrace ("animation_rainbow_bright");
    EXPECT_EQ (countOf (chosen, VendorCommand::colours), 0);

    chooseMode (0);
    EXPECT_EQ (animationState(), (std::vector<int> { 0, 5, 37, 10, 0 }));
    const auto none = expectTrace ("animation_none");
    EXPECT_EQ (countOf (none, VendorCommand::colours), 1) << "the colour map goes out again";
}

TEST_F (GlobalLightingSimTest, TheMinisRippleGoesOutAsNone)
{
    open (RavixSimModelMini);
    // Written straight to the tree because the Mini's list hides the Ripple row; 4 is Ripple's
    // stored mode.
    root->getChildWithName ("animationTree").setProperty ("animationMode", 4, nullptr);
    settle (30);
    EXPECT_EQ (animationState()[0], 0);
    EXPECT_EQ (animationState()[1], 5);
    expectTrace ("animation_mini_ripple");
}

TEST_F (GlobalLightingSimTest, AGlobalChoiceSendsOneBatch)
{
    open (RavixSimModelFull);
    page->getButtonList().getItem (1)->setToggleState (true, juce::sendNotification);
    page->getPresetColour1().setColour (juce::Colour (0xff00ff00u), true);
    page->getPresetColour1().dispatchPendingMessages();
    const auto commands = expectTrace ("lighting_global_colour");
    EXPECT_EQ (countOf (commands, VendorCommand::colours), 1);
    EXPECT_LE (countOf (commands, VendorCommand::lightStates), 1);
    EXPECT_TRUE (bridge->isSendingEnabled());
    int32_t word = 0;
    ASSERT_EQ (RavixSim_readState (device, RavixSimStateColour, 0, &word), 0);
}

TEST_F (GlobalLightingSimTest, AProfileLoadHoldsTheGlobalChoiceUntilItEnds)
{
    open (RavixSimModelFull);
    host->setProfileLoading (true);
    host->setSendingSwitch (false);
    page->getButtonList().getItem (1)->setToggleState (true, juce::sendNotification);
    page->getPresetColour1().setColour (juce::Colour (0xff00ff00u), true);
    page->getPresetColour1().dispatchPendingMessages();
    EXPECT_FALSE (bridge->isSendingEnabled());
    settle (30);
    EXPECT_TRUE (vendorCommands (device).empty());

    // While the load lasts this just records the wish. Ending the load applies it, and the held
    // change then goes out as one colour map.
    host->setSendingSwitch (true);
    host->setProfileLoading (false);
    settle (30);
    EXPECT_EQ (countOf (vendorCommands (device), VendorCommand::colours), 1);
}
