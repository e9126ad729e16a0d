/*
 * Loads the built-in condenser and dynamic profiles in turn and follows their values from the file
 * to the model and on to the simulated device. The manager writes a profile into the shared model,
 * the bridge listens to that model, and flushing its pending changes sends them to the device.
 * Expected values are read from the profile files themselves, so the test holds no copy of the
 * built-in numbers.
 */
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

// A mic profile loaded through the manager reaches the simulated device through the real bridge.
namespace
{
class MicProfileOnTheDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        // Installed before the manager is built, so alerts raised during its construction also
        // count in the final check.
        LibraryAlerts::setHandler ([this] (const juce::String& title, const juce::String&) { alerts.add (title); });
        auto& settings = UserSettings::get();
        // With no last profile named, the manager does not start from one left in the settings.
        for (const auto* key : { SettingKeys::LastLoadedMicProfile, SettingKeys::LastLoadedMicProfileFullPath })
            settings.removeValue (key);
        settings.setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);
        // Gains of an older version, unlike every built-in profile's.
        settings.setValue ("MIC_GAIN", "20");
        setConnectedProduct (kelva::dice::kProductIdFull);
        // The test loads these files from this folder, so they must exist first.
        DefaultFiles::writeDefaultMicProfiles (getMicProfilesFolder());

        // As the content component does: the manager first, then the bridge listens.
        manager = std::make_unique<MicProfileManager> (model);
        device = plugAndAttach (RavixSimModelFull);
        // The bridge asks for the device through the callback instead of keeping a pointer from
        // this moment.
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, *model);
        bridge->setDeviceConnected (true);
        // Sends what is pending from the start-up, so that it does not mix with the commands of
        // the first load.
        bridge->flushPendingChanges();
    }

    void TearDown() override
    {
        // Reverse order of creation: the bridge stops listening before the manager goes.
        bridge.reset();
        manager.reset();
        // The handler captures this fixture and must not outlive it.
        LibraryAlerts::setHandler ({});
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }
    int32_t miniParameter (const char* name)
    {
        // Table entries count from one and the simulator's indices from zero: entry 1 is read at
        // index 0. An entry of 0 would wrap to the largest unsigned index.
        return state (RavixSimStateMiniParameter, (uint32_t) ControlTables::miniParameterEntry (name) - 1);
    }
    int32_t effectParameter (const char* name)
    {
        // This table's index is used as it is, without the shift by one.
        return state (RavixSimStateEffectParameter, (uint32_t) ControlTables::deviceParameterIndex (name));
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> (makeFixtureModel());
    std::unique_ptr<MicProfileManager> manager;
    std::unique_ptr<ControlValueChangeListener> bridge;
    juce::StringArray alerts;
    int device = -1;
};
} // namespace

TEST_F (MicProfileOnTheDevice, ALoadedBuiltInProfileSetsTheMicrophoneOfTheDevice)
{
    struct Case
    {
        const char* profile;
        int micType;
        const char* gainParameter; // the device's gain of that microphone type
        juce::Identifier gain;
    };
    // Each load changes the type and the gain the device had.
    const Case cases[] {
        { "Ravix - Condenser", 1, "MIC_GAIN_CONDENSER", Ids::CONDENSER_MIC_GAIN },
        { "Ravix - Dynamic", 0, "MIC_GAIN_DYNAMIC", Ids::DYNAMIC_MIC_GAIN },
    };
    // The old setting of 20 arrives in the model scaled by 65536, as 1310720. This confirms the
    // starting gain that the loads have to replace.
    ASSERT_EQ ((int) model->getChildWithName (Ids::setupTree)[Ids::DYNAMIC_MIC_GAIN], 20 * 65536);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.profile);
        const auto file = getMicProfilesFolder().getChildFile (juce::String (c.profile) + ".ravixMicProfile");
        const auto written = juce::parseXML (file);
        ASSERT_NE (written, nullptr);
        const auto* dspElement = written->getChildByName ("dspTreeMicProfile");
        const auto* setupElement = written->getChildByName ("setupTreeMicProfile");
        // Emptied for each case, so the command count below covers this load alone.
        RavixSim_clearCommandLog (device);

        ASSERT_TRUE (manager->loadMicProfile (file));
        // Sends the changes now; the device state is read right after.
        bridge->flushPendingChanges();

        const auto dsp = model->getChildWithName (Ids::dspTree);
        const auto setup = model->getChildWithName (Ids::setupTree);
        // Walks every attribute in the file, so a value the load skipped is reported by name. Both
        // sides are compared as text, since the model may hold a number where the file has a
        // string.
        for (int i = 0; i < dspElement->getNumAttributes(); ++i)
            EXPECT_EQ (dsp[juce::Identifier (dspElement->getAttributeName (i))].toString(),
                       dspElement->getAttributeValue (i))
                << dspElement->getAttributeName (i);
        for (int i = 0; i < setupElement->getNumAttributes(); ++i)
            EXPECT_EQ (setup[juce::Identifier (setupElement->getAttributeName (i))].toString(),
                       setupElement->getAttributeValue (i))
                << setupElement->getAttributeName (i);

        EXPECT_GT (vendorCommands (device).size(), 1u);
        EXPECT_EQ (miniParameter ("MIC_TYPE"), c.micType);
        // The file's gain is compared unconverted: file and device use the same scale.
        EXPECT_EQ (miniParameter (c.gainParameter), setupElement->getIntAttribute (c.gain.toString()));
        // One effect parameter stands for the second route to the device, beside the mini
        // parameters above.
        EXPECT_EQ (effectParameter ("MIC_COMP_THRESHOLD"), dspElement->getIntAttribute ("MIC_COMP_THRESHOLD"));
    }
    // Checked after both loads, with the titles printed on failure.
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (", ");
}
