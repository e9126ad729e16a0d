#include "library/BrowserComponent.h"

#include "core/AppFolders.h"
#include "core/MainContentServices.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VendorCommand.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"

#include <algorithm>

namespace
{
const auto& profileSimHome = programEnvironment<ThrowAwayHomeEnvironment>();

// Holds the bridge the way the main content does during a profile load, and writes down the
// Stream Deck link's flag.
class LoadHost : public juce::Component,
                 public MainContentServices
{
public:
    explicit LoadHost (std::shared_ptr<ControlValueChangeListener> controlBridge) : bridge (std::move (controlBridge))
    {}

    std::shared_ptr<DiceInterface> getDiceInterface() const override { return {}; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return bridge; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return {}; }
    void setSendingSwitch (bool on) override
    {
        switchOn = on;
        apply();
    }
    bool isSendingSwitchOn() const override { return switchOn; }
    void setProfileLoading (bool loading) override
    {
        held = loading;
        if (loading)
            bridge->queueProfileLoadResets();
        apply();
    }
    bool isProfileLoading() const override { return held; }
    void setProfileLoadingFlags (bool loading) override
    {
        streamDeckFlags.add (loading);
        bridge->setProfileLoading (loading);
        apply();
    }
    juce::ApplicationCommandManager* getCommandManager() const override { return nullptr; }
    juce::Component* getTutorialOwner() override { return this; }

    juce::Array<bool> streamDeckFlags;

private:
    void apply() { bridge->setSendingEnabled (switchOn && ! held && ! bridge->isProfileLoading()); }

    std::shared_ptr<ControlValueChangeListener> bridge;
    bool switchOn = true, held = false;
};

// Counts the device's commands each time the merge changes the watched tree.
struct CommandsDuringMerge : juce::ValueTree::Listener
{
    CommandsDuringMerge (juce::ValueTree t, int simDevice) : tree (t), device (simDevice) { tree.addListener (this); }
    ~CommandsDuringMerge() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        counts.add (RavixSim_commandCount (device));
    }
    juce::ValueTree tree;
    int device;
    juce::Array<int> counts;
};

class ProfileLoadSim : public SimulatedDeviceSession
{
protected:
    void TearDown() override
    {
        browser.reset();
        host.reset();
        bridge.reset();
        SimulatedDeviceSession::TearDown();
    }

    void connect()
    {
        device = RavixSim_plug (RavixSimModelFull);
        setConnectedProduct (kelva::dice::kProductIdFull);
        auto& deviceInterface = createInterface();
        deviceInterface.attachDevice();
        ASSERT_TRUE (deviceInterface.hasDevice());
        bridge = std::make_shared<ControlValueChangeListener> ([this] { return dice.get(); }, *model);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        host = std::make_unique<LoadHost> (bridge);
        browser = std::make_unique<BrowserComponent> (model);
        host->addAndMakeVisible (*browser);
        browser->addActionListener (this);
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> (makeFixtureModel());
    std::shared_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<LoadHost> host;
    std::unique_ptr<BrowserComponent> browser;
    int device = -1;
};

juce::ValueTree changedProfile()
{
    auto profile = makeFixtureModel();
    auto mixer = profile.getChildWithName ("mixerTree");
    for (int i = 0; i < mixer.getNumProperties(); ++i)
        if (mixer.getPropertyName (i).toString().endsWith ("Level"))
            mixer.setProperty (mixer.getPropertyName (i), 120, nullptr);
    profile.getOrCreateChildWithName ("mute1", nullptr).setProperty ("mute1colour0", "FF00FF00", nullptr);
    return profile;
}
} // namespace

TEST_F (ProfileLoadSim, TheWholeModelGoesToTheDeviceInOneHeldPush)
{
    connect();
    for (int n = 1; n <= 4; ++n)
        getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    const auto file = getProfilesFolder().getChildFile ("Show.ravix");
    ASSERT_TRUE (browser->saveProfile (file, changedProfile(), getAppDataFolder())) << browser->getLastError();
    settle (30);
    RavixSim_clearCommandLog (device);

    CommandsDuringMerge during (model->getChildWithName ("mixerTree"), device);
    ASSERT_TRUE (browser->loadProfile (file.getFullPathName(), *model, getAppDataFolder(), true))
        << browser->getLastError();
    ASSERT_FALSE (during.counts.isEmpty());
    EXPECT_EQ (*std::max_element (during.counts.begin(), during.counts.end()), 0) << "sending held during the merge";

    settle (30);
    const auto commands = vendorCommands (device);
    expectGoldenText (juce::File (RAVIX_LIBRARY_GOLDEN_DIR).getChildFile ("profile_push.trace"),
                      traceText (commands) + "\n");
    const auto countOf = [&commands] (VendorCommand category) {
        return std::count_if (commands.begin(), commands.end(),
                              [category] (const auto& c) { return c.category == (int32_t) category; });
    };
    EXPECT_GT (countOf (VendorCommand::level), 0);
    EXPECT_GT (countOf (VendorCommand::muteRouting), 0) << "the mutes rebuilt at the end of the load";

    EXPECT_EQ (host->streamDeckFlags, juce::Array<bool> (true, false));
    EXPECT_FALSE (bridge->isProfileLoading());
    EXPECT_TRUE (bridge->isSendingEnabled());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), "Show.ravix");
    EXPECT_TRUE (eventually ([this] { return messages.contains ("Profile Loaded"); }));
}
