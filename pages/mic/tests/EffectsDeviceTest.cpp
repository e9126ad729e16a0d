/*
 * Tests the effects page from its controls down to the state of a simulated device. The fixture
 * builds picture, bridge and page over one shared model root, so a change made by any of them is
 * seen by the others. The bridge collects changes until flushPendingChanges is called, so each
 * test flushes before it reads the device. Device values are read back through state and
 * effectParameter, and alerts are collected in a list instead of being shown.
 */
#include "EffectsTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "core/AppFolders.h"
#include "core/ModelTree.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "library/LibraryAlerts.h"
#include "testing/MainContentDouble.h"
#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/RavixInteractiveDeviceImage.h"
#include "ui/lookandfeel/UiScale.h"

#include <vector>

// The EFFECTS page beside the full-size picture, which makes the bank trees; the real bridge
// takes every change through the real transport into the simulated device.
namespace
{
const auto& effectsDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

class EffectsOnTheDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
        // The handler captures the fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previousAlerts = LibraryAlerts::setHandler (
            [this] (const juce::String& title, const juce::String&) { alerts.add (title); });
        setConnectedProduct (kelva::dice::kProductIdFull);
        device = plugAndAttach (RavixSimModelFull);
        // Made before the page, so that the page starts on a root that already holds the bank
        // trees.
        picture = std::make_unique<RavixInteractiveDeviceImage> (*root);
        bridge = std::make_shared<ControlValueChangeListener> ([this] { return dice.get(); }, *root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        tab = std::make_unique<EffectsTab> (root);
        // As in the application, the page finds the bridge among its parents.
        host.bridge = bridge;
        host.addAndMakeVisible (*tab->config);
        tab->config->setInteractiveDeviceImage (picture.get());
        settle();
        // Sends what adding the page has queued; the tests start with nothing pending.
        bridge->flushPendingChanges();
    }

    // Takes things down in the order of use: first the page, which was given the picture and finds
    // the bridge through the host, then both owners of the bridge, then the picture. The base
    // class comes last, because the bridge's callback reaches for its dice.
    void TearDown() override
    {
        tab.reset();
        host.bridge.reset();
        bridge.reset();
        picture.reset();
        LibraryAlerts::setHandler (previousAlerts);
        ValueEntrySliders::unregisterKinds();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }
    // Reads the device's value of a parameter by its model name; ControlTables turns the name into
    // the device's index.
    int32_t effectParameter (const char* name)
    {
        return state (RavixSimStateEffectParameter, (uint32_t) ControlTables::deviceParameterIndex (name));
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
    std::unique_ptr<RavixInteractiveDeviceImage> picture;
    std::shared_ptr<ControlValueChangeListener> bridge;
    MainContentDouble host;
    std::unique_ptr<EffectsTab> tab;
    juce::StringArray alerts;
    LibraryAlerts::Handler previousAlerts;
    int device = -1;
};
} // namespace

TEST_F (EffectsOnTheDevice, APresetLoadedIntoTheActiveBankReachesTheDevice)
{
    ASSERT_TRUE (tab->bank ("robotEffect", 1).isValid());
    // Two effects are switched on beforehand, so that the test can see the load turn lights off as
    // well as on.
    tab->element ("megaphoneEffect").setProperty ("megaphoneEffectstate", true, nullptr);
    tab->element ("hardtuneEffect").setProperty ("hardtuneEffectstate", true, nullptr);
    bridge->flushPendingChanges();
    // Light 20 is lit at this point, and its value serves as the mark of a lit button: after the
    // load light 11 has it, while lights 16 and 20 do not.
    const auto lightOn = state (RavixSimStateLight, 20);

    tab->page().loadPresetIntoBank ("Kid Robot.preset", 1);
    bridge->flushPendingChanges();
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_EQ (state (RavixSimStateLight, 11), lightOn);
    EXPECT_NE (state (RavixSimStateLight, 20), lightOn);
    EXPECT_NE (state (RavixSimStateLight, 16), lightOn);
    EXPECT_EQ (effectParameter ("REVERB_OUT_LEVEL"), -13);
    // The hardtune key source: the device's hardtune column routes what the bridge's music source routes.
    const auto keySourceColumn = [this] {
        std::vector<int32_t> column;
        for (uint32_t row = 0; row < 16; ++row)
            column.push_back (state (RavixSimStateRoutingCell, row * 13 + 12));
        return column;
    };
    const auto loaded = keySourceColumn();
    // Choosing another source first shows that the column does respond; otherwise the equality
    // after "MUSIC" would prove little.
    bridge->setHardtuneSource ("ALL");
    bridge->flushPendingChanges();
    EXPECT_NE (keySourceColumn(), loaded);
    bridge->setHardtuneSource ("MUSIC");
    bridge->flushPendingChanges();
    EXPECT_EQ (keySourceColumn(), loaded);

    // Three scales meet here: 100 on the slider is knob position 24 in the bank tree, which the
    // device holds as an output level of 0.
    tab->slider ("reverbEncoder", "REVERB_KNOB_POSITION").setValue (100, juce::sendNotificationSync);
    bridge->flushPendingChanges();
    EXPECT_EQ ((double) tab->bank ("reverbEncoder", 1)["REVERB_KNOB_POSITION"], 24.0);
    EXPECT_EQ (effectParameter ("REVERB_OUT_LEVEL"), 0);
}

// A style removes and sets every parameter of its group; the device gets the style's values in one
// command, and never the 0 a removed parameter would read as.
TEST_F (EffectsOnTheDevice, AStyleReachesTheDeviceAsOneCommandOfItsValues)
{
    auto& block = tab->page().getBlock ("reverbEncoder");
    constexpr int styleIndex = 5;
    const auto style = juce::JSON::parse (block.getStyleData (styleIndex));
    auto* parameters = style["parameters"].getDynamicObject();
    ASSERT_NE (parameters, nullptr);
    // Empties the log, so that the commands counted below come from the style alone.
    RavixSim_clearCommandLog (device);

    block.getStyleList().getItem (styleIndex)->setToggleState (true, juce::sendNotification);
    block.dispatchPendingMessages(); // the block tells the page asynchronously
    bridge->flushPendingChanges();

    const auto sent = vendorCommands (device);
    // Has to stop the test on failure, since sent.front() below needs an element.
    ASSERT_EQ (sent.size(), 1u) << traceText (sent);
    EXPECT_EQ (sent.front().category, (int32_t) VendorCommand::effectParameters);
    // Eight payload bytes per parameter: a style of 12 parameters makes 96 bytes, which leaves no
    // room for values outside the style.
    EXPECT_EQ (sent.front().payload.size(), 8u * (size_t) parameters->getProperties().size());
    for (const auto& parameter : parameters->getProperties())
        EXPECT_EQ (effectParameter (parameter.name.toString().toRawUTF8()), (int) parameter.value["value"])
            << parameter.name.toString();
}

TEST_F (EffectsOnTheDevice, ABankChosenOnThePageBecomesTheActiveBank)
{
    // Bank 3 gets its 24 while bank 1 is active, so the device must show bank 1's 13, read as -13,
    // and not the 0 that a position of 24 gives.
    tab->bank ("reverbEncoder", 3).setProperty ("REVERB_KNOB_POSITION", 24, nullptr);
    tab->bank ("reverbEncoder", 1).setProperty ("REVERB_KNOB_POSITION", 13, nullptr);
    bridge->flushPendingChanges();
    EXPECT_EQ (effectParameter ("REVERB_OUT_LEVEL"), -13);

    // List items and the picture's presets count from 0, banks from 1: item 2 is bank 3,
    // "effects3".
    auto* row = tab->page().getPresetList().getItem (2);
    row->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (picture->getSelectedEffectsPreset(), 2);
    // The model's active bank changes a little after the click. Flushing before that could still
    // send bank 1's values.
    ASSERT_TRUE (eventually ([this] { return tab->context()["selectedEffectBank"] == juce::var ("effects3"); }));
    bridge->flushPendingChanges();
    EXPECT_EQ (effectParameter ("REVERB_OUT_LEVEL"), 0);
    EXPECT_EQ (tab->page().getPresetList().selectedIndex, 2);
}
