/*
 * Loads a mic profile through the browser and follows its values into the model, through the
 * bridge and on to a simulated device. The test plugs the device, attaches the interface, lets the
 * bridge send its first values and clears the command log, so that what is logged afterwards comes
 * from the load. Expected values are read from the profile's own XML. The manager, bridge and
 * browser share one model tree, and their order of creation and release matters.
 */
#include "library/MicProfileBrowserComponent.h"
#include "library/MicProfileManager.h"

#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "library/LibraryAlerts.h"
#include "testing/ProgramEnvironment.h"

namespace
{
const auto& micProfileSimHome = programEnvironment<ThrowAwayHomeEnvironment>();

// The model tree as the bridge sends it, with the manager made before the bridge listens.
class MicProfileBrowserOnTheDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        LibraryAlerts::setHandler ([this] (const juce::String& title, const juce::String&) { alerts.add (title); });
    }

    // Released from the user down to the used: the browser refers to the manager, and the bridge
    // asks the session for its interface, so all of them go before the session ends. The alert
    // handler captures this fixture and must not outlast it.
    void TearDown() override
    {
        browser.reset();
        bridge.reset();
        manager.reset();
        LibraryAlerts::setHandler ({});
        SimulatedDeviceSession::TearDown();
    }

    // Table entries count from one and the simulator's parameters from zero, hence the 1 taken
    // off. A device must be plugged first, as the index is -1 until then.
    int32_t miniParameter (const char* name)
    {
        return deviceState (device, RavixSimStateMiniParameter,
                            (uint32_t) ControlTables::miniParameterEntry (name) - 1);
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> (makeFixtureModel());
    std::unique_ptr<MicProfileManager> manager;
    std::unique_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<MicProfileBrowserComponent> browser;
    // The browser gets a pointer to this filter. Members are destroyed in reverse order, this one
    // before the browser, so the reset in TearDown is what keeps the pointer valid.
    juce::WildcardFileFilter filter { "*.ravixMicProfile", {}, "All Ravix Mic Profile Files" };
    int device = -1;
};
} // namespace

TEST_F (MicProfileBrowserOnTheDevice, LoadingTheCondenserProfileThroughTheBrowserSetsTheDevicesMicrophone)
{
    const auto folder = getMicProfilesFolder();
    DefaultFiles::writeDefaultMicProfiles (folder);
    const auto condenser = folder.getChildFile ("Ravix - Condenser.ravixMicProfile");
    ASSERT_TRUE (condenser.existsAsFile());

    device = RavixSim_plug (RavixSimModelFull);
    setConnectedProduct (kelva::dice::kProductIdFull);
    manager = std::make_unique<MicProfileManager> (model);
    auto& deviceInterface = createInterface();
    deviceInterface.attachDevice();
    ASSERT_TRUE (deviceInterface.hasDevice());
    // The interface is looked up at each call through the lambda instead of being stored once.
    bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, *model);
    bridge->setDeviceConnected (true);
    bridge->flushPendingChanges();
    // As the mic page does once it is built: the bridge's own dsp values are no user change.
    manager->markCurrentProfileClean();
    browser = std::make_unique<MicProfileBrowserComponent> (folder, *manager, &filter, model);
    ASSERT_TRUE (eventually ([this] { return browser->hasCompleteListing(); }));
    // Drops the commands of the first synchronisation, so that the check for logged commands below
    // speaks for the load alone.
    RavixSim_clearCommandLog (device);

    browser->fileDoubleClicked (condenser);
    settle (30);
    // Sends what the load left waiting now, so that the device state can be read without depending
    // on a timer.
    bridge->flushPendingChanges();

    const auto xml = juce::parseXML (condenser);
    ASSERT_NE (xml, nullptr);
    const auto* setup = xml->getChildByName ("setupTreeMicProfile");
    const auto* dsp = xml->getChildByName ("dspTreeMicProfile");
    ASSERT_TRUE (setup != nullptr && dsp != nullptr);
    const auto setupTree = model->getChildWithName (Ids::setupTree);
    const auto dspTree = model->getChildWithName (Ids::dspTree);
    for (const char* name : { "MIC_TYPE", "DYNAMIC_MIC_GAIN", "CONDENSER_MIC_GAIN", "TRS_MIC_GAIN" })
        EXPECT_EQ ((int) setupTree[name], setup->getIntAttribute (name)) << name;
    for (const char* name : { "MIC_COMP_THRESHOLD", "MIC_DEESS_AMOUNT", "MIC_COMP_MAKEUPGAIN" })
        EXPECT_EQ ((int) dspTree[name], dsp->getIntAttribute (name)) << name;

    EXPECT_FALSE (vendorCommands (device).empty());
    EXPECT_EQ (miniParameter ("MIC_TYPE"), 1);
    // The bridge sends the gain of the microphone type in use.
    EXPECT_EQ (miniParameter ("MIC_GAIN_CONDENSER"), setup->getIntAttribute ("CONDENSER_MIC_GAIN"));
    // The setting holds the file name with its extension, not the full path.
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::LastLoadedMicProfile), "Ravix - Condenser.ravixMicProfile");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (", ");
}
