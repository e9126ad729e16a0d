// Stream Deck profile keys and key bindings reach the library browser's commands wherever the
// user clicked last: the real application with the simulated device and the loopback plugin.
// Its own program: the framework allows one application object per process.
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/BrowserComponent.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "streamdeck/WebSocketClient.h"
#include "streamdeck/tests/LoopbackStreamDeckServer.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include "ProfileCommands.h"
#include "QuittingApplication.h"
#include "StandaloneWindowing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// These references are initialised before main runs, so the environments are requested before the
// test body starts.
const auto& commandChainEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& commandChainAudio = programEnvironment<VirtualSamplerAudio>();

// The real client, pointed at the test's plugin instead of port 6805.
struct LoopbackClient : WebSocketClient
{
    // Static because the factory given to ContentComponent creates the client without arguments.
    // It has to be set before the application makes its first client.
    static inline std::string address;
    // The address the caller passes is ignored, so the connection goes to the loopback plugin
    // whatever the application asks for.
    int connect (const juce::String&) override { return WebSocketClient::connect (juce::String (address)); }
};

// The name is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
std::string profileKeyUp (const std::string& profile)
{
    return R"({"event":"keyUp","action":"com.ostwerk.ravix.profilechange","context":"key1","device":"dev","payload":{"settings":{"SelectedProfile":")"
           + profile + R"("},"state":1}})";
}

// A click as the window's peer delivers it, at a point of the component.
void clickAt (MainWindow& window, juce::Component& target, juce::Point<int> local)
{
    auto* peer = window.getPeer();
    // A failed assertion leaves this helper but not the calling test, which goes on without the
    // click.
    ASSERT_NE (peer, nullptr);
    // The peer takes positions relative to the window, so the component's local point is converted
    // first.
    const auto at = window.getLocalPoint (&target, local).toFloat();
    // The clock is kept between calls so that event times keep rising. With a start at T, the
    // first press is at T+1010 and the next click's press at T+2025, too far apart to be joined
    // into a double click.
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;
    // A move without buttons, the press and the release, 5 ms apart. The move puts the pointer
    // over the target before the button goes down.
    for (auto mods :
         { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time += 5);
    // Lets messages posted by the click run, so that the focus has settled before the caller reads
    // it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

// For each starting place two profiles are loaded, one by a plugin message and one by a key press.
// The last loaded profile in the settings shows whether the command got through.
TEST (CommandChain, ProfileKeysAndKeyBindingsLoadTheirProfileWhereverTheFocusIs)
{
    TemporaryHome home;
    RavixSim_reset();
    ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    storeSettingsWithTheBuiltInProfiles();
    RavixSim_plug (RavixSimModelFull);
    LoopbackStreamDeckServer plugin;
    // The server is listening and its address stored before the application starts, because the
    // factory in the next statement is what the application uses to make its client.
    LoopbackClient::address = plugin.address();
    ContentComponent::setStreamDeckServices ([] { return std::make_unique<LoopbackClient>(); }, {});

    std::unique_ptr<RavixControlApplication> application;
    auto* window = startApplication (application, "Ravix App.exe");
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected() && plugin.isConnected(); }));
    auto& commands = *RavixControlApplication::getCommandManager();
    // The built-in profiles, each a command once the profile list was read.
    const juce::StringArray profiles { "Sleep", "Default - Red", "Default - Teal Blue", "Default - Vaporwave",
                                       "Default" };
    // A command number of 0 means the profile has no command yet. Waiting for the first one keeps
    // the loop below from sending keys before the list was read.
    ASSERT_TRUE (eventually ([&] { return profileCommand (commands, "Sleep") != 0; }));

    auto& setup = main.getContentComponent().getSetupArea();
    auto& tabs = setup.getEditor().getTabs();
    const auto tabButton = [&tabs] (const char* name) -> juce::Component& {
        // The name must match a tab exactly: indexOf gives -1 for an unknown one, getTabButton
        // then returns null and the dereference fails.
        return *tabs.getTabbedButtonBar().getTabButton (tabs.getTabNames().indexOf (name));
    };
    auto& profileList = setup.getBrowser().getProfileList().getListView();

    const struct
    {
        const char* place;
        // The lambdas capture by reference and run inside the loop, so sizes such as the list's
        // height are read at the time of the click.
        std::function<void()> click;
    } places[] {
        { "nothing clicked since the start", [] {} },
        { "the ROUTING tab",
          [&] {
        clickAt (*window, tabButton ("ROUTING"), { 10, 10 });
         } },
        { "the MIXER tab",
          [&] {
        clickAt (*window, tabButton ("MIXER"), { 10, 10 });
         } },
        { "the device picture",
          [&] {
        clickAt (*window, *setup.getDevicePicture(), { 5, 5 });
         } },
        { "an empty part of the profile list",
          [&] {
        clickAt (*window, profileList, { 10, profileList.getHeight() - 5 });
         } },
        };
    auto& settings = UserSettings::get();
    // The counter runs on across the places: Sleep and Default - Red for the first, Teal Blue and
    // Vaporwave for the second, Default and again Sleep for the third. Neighbouring loads differ,
    // so a command that did nothing cannot pass on the value left by the load before it.
    int next = 0;
    const auto nextProfile = [&] { return profiles[next++ % profiles.size()]; };
    for (const auto& place : places)
    {
        SCOPED_TRACE (place.place);
        place.click();
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        SCOPED_TRACE ("focus on " + (focused != nullptr ? focused->getName() : juce::String ("nothing")));

        const auto byKey = nextProfile();
        plugin.sendText (profileKeyUp (byKey.toStdString()));
        // The message travels over a socket, so the result is polled for. The key press below goes
        // straight to the peer and needs just a short run of the message loop.
        EXPECT_TRUE (eventually ([&] {
            return settings.getValue (SettingKeys::lastLoadedProfile) == byKey + ".ravix";
        })) << "a Stream Deck key for "
            << byKey << "; loaded " << settings.getValue (SettingKeys::lastLoadedProfile);

        // A key binding of another profile, pressed where the focus is.
        const auto byBinding = nextProfile();
        const juce::KeyPress binding ('1', juce::ModifierKeys::ctrlModifier, 0);
        // Removes the binding of the previous round as well, so ctrl+1 leads to this profile
        // alone.
        commands.getKeyMappings()->clearAllKeyPresses();
        commands.getKeyMappings()->addKeyPress (profileCommand (commands, byBinding), binding);
        window->getPeer()->handleKeyPress (binding);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), byBinding + ".ravix")
            << "a key binding for " << byBinding;
    }

    // The application is shut down while the plugin, the simulated device and the temporary home
    // still exist.
    application->shutdown();
    application.reset();
    ContentComponent::setStreamDeckServices ({}, {});
    RavixSim_reset();
}
