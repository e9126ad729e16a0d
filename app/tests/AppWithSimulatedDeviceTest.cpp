/*
 * Drives the whole main window against a simulated device and checks that model, pages, picture,
 * settings and device agree. A test plugs a device, starts a window, causes a change on one side
 * and lets the message loop run until the other sides show it. The simulator, the settings and
 * several handlers are process-wide, so the fixture sets them up before a test and clears them
 * afterwards. Settings that steer the start are written before the window exists, and a window is
 * usually destroyed before its device is unplugged for the next round.
 */
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "app/StatusBar.h"
#include "core/UserSettings.h"

#include "StandaloneWindowing.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/TestOutputFolder.h"

#include "device/transport/BusConfig.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DeviceValues.h"
#include "device/transport/Device.h"
#include "device/control/DiceInterface.h"
#include "pages/mic/AudioSettings.h"
#include "pages/mic/MicConfig.h"
#include "pages/mixer/ChannelConfig.h"
#include "pages/mixer/ChannelMixer.h"
#include "pages/mixer/ChannelSettings.h"
#include "pages/mixer/MixerSettings.h"
#include "pages/mixer/SubmixSliders.h"
#include "system/GainSetupWindow.h"
#include "system/SystemConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "system/TutorialWindow.h"
#include "system/UpdaterComponent.h"
#include "library/BrowserComponent.h"
#include "library/MicProfile.h"
#include "library/MicProfileManager.h"
#include "lighting/LightingConfig.h"
#include "sampler/PlaybackEngine.h"
#include "sampler/tests/ToneSamples.h"
#include "core/AppFolders.h"
#include "ui/deviceview/ComponentOverlayComponent.h"
#include "ui/deviceview/FaderMeter.h"
#include "ui/deviceview/GlowButton.h"
#include "ui/deviceview/InteractiveDeviceImageHolder.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "streamdeck/WebSocketClient.h"
#include "streamdeck/tests/LoopbackStreamDeckServer.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

#include <iostream>

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
const auto& appWithSimulatedDeviceEnvironment = programEnvironment<JuceTestEnvironment>();
// Engines of this program open the virtual audio device, never one of the system.
const auto& appWithSimulatedDeviceAudio = programEnvironment<VirtualSamplerAudio>();

void screenshot (juce::Component& window, const juce::String& name)
{
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to a file that exists, so a picture left by an earlier run has to
    // go first or the new one would be written behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), out);
    std::cout << "screenshot: " << file.getFullPathName() << std::endl;
}

// The real Stream Deck client, pointed at the test's plugin instead of port 6805 (programs run
// side by side never share a port), with the test's command manager.
struct RedirectedStreamDeckClient : WebSocketClient
{
    // Both values are static because the client is made by a factory that takes no arguments. They
    // have to be set before the factory runs: the constructor reads commands, and connect reads
    // address.
    static inline std::string address;
    static inline juce::ApplicationCommandManager* commands = nullptr;

    RedirectedStreamDeckClient() { setCommandManager (commands); }
    // The address the application passes is dropped; everything after that is the real client's
    // own connection code.
    int connect (const juce::String&) override { return WebSocketClient::connect (juce::String (address)); }
};

// The routing page's commands under their names and category, each run by the page.
struct RoutingPageCommands : juce::ApplicationCommandTarget
{
    explicit RoutingPageCommands (MixerSettings& routingPage) : page (routingPage) {}

    // The chain of command targets ends here, so a command is not passed on from this object to a
    // further one.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override
    {
        // Ids run on from firstCommandId in the order of the names: the third name has
        // firstCommandId + 2. getCommandInfo and perform subtract firstCommandId again to find the
        // name, so the three methods must keep the same order.
        for (int i = 0; i < MixerSettings::commandNames().size(); ++i)
            ids.add (MixerSettings::firstCommandId + i);
    }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo (MixerSettings::commandNames()[id - MixerSettings::firstCommandId], "Alter Routing Table",
                      "RoutingTable", 0);
    }
    bool perform (const InvocationInfo& info) override
    {
        // The page's own result is handed back, so the command manager learns whether the page
        // accepted the command.
        return page.executeRoutingCommand (
            MixerSettings::commandNames()[info.commandID - MixerSettings::firstCommandId]);
    }

    // The page is borrowed and has to outlive this object, which in turn must not stay a command
    // manager's first target once it is gone.
    MixerSettings& page;
};

// Gives a test a temporary home, a fresh simulator, open settings and a list that collects alerts
// in place of message boxes. The helpers work on the device in the member device, which
// startConnected sets; a test that plugs another one has to store its number there before it uses
// them.
class AppWithSimulatedDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home comes first here and goes last in TearDown, so the settings are opened and
        // closed while the temporary folder exists.
        home = std::make_unique<TemporaryHome>();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        UserSettings::open();
        // Alerts are collected as "title: text". Most tests end by expecting this list to be
        // empty, so an unexpected alert fails them with its text.
        MainContentComponent::setAlertHandler (
            [this] (const juce::String& title, const juce::String& text) { alerts.add (title + ": " + text); });
    }

    void TearDown() override
    {
        // The handler captured this fixture, so it is taken away before the fixture's parts go; an
        // alert after that would otherwise write into a dead list.
        MainContentComponent::setAlertHandler ({});
        RavixSim_reset();
        UserSettings::close();
        home.reset();
    }

    static juce::String leftStatus (MainWindow& window)
    {
        return window.getMainContent().getStatusBar().getLeftLabel().getText();
    }

    // Counts the state block reads in the command log since it was last cleared. Other reads may
    // come in between, so the callers compare a count taken before an action with one taken after
    // it.
    static int stateBlockReads (int device)
    {
        int reads = 0;
        for (int i = 0; i < RavixSim_commandCount (device); ++i)
        {
            uint32_t category = 0, opcode = 0;
            // The null buffer of length 0 asks for category and opcode alone, since the payload
            // does not matter for the count.
            RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
            reads += category == 0x800 && opcode == 0 ? 1 : 0;
        }
        return reads;
    }

    static RavixTabbedComponent& tabs (MainWindow& window)
    {
        return window.getMainContent().getContentComponent().getSetupArea().getEditor().getTabs();
    }

    // A started application with the device connected and no first-run dialog in the way.
    std::unique_ptr<MainWindow> startConnected (int model)
    {
        auto& settings = UserSettings::get();
        // Written before the window is made, because the start decides by these values whether
        // dialogs or an update check come up. An open dialog would hold back what the tests want
        // to see.
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        // The device is plugged before the window exists, so the application finds it while
        // starting and not through a later arrival.
        device = RavixSim_plug (model);
        auto window = std::make_unique<MainWindow> ("Ravix App");
        auto& main = window->getMainContent();
        // An EXPECT, because an ASSERT needs a function that returns void. A failed connection is
        // therefore reported here, but the window is still returned and the test goes on.
        EXPECT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        return window;
    }

    static std::shared_ptr<InteractiveDeviceImage> picture (MainWindow& window)
    {
        return window.getMainContent().getDeviceImages().getComponent();
    }

    static InteractiveDeviceImageInterface* shown (MainWindow& window)
    {
        return window.getMainContent().getDeviceImages().getInterface();
    }

    // A click as the window's peer delivers it, on the overlay of a picture element.
    static void clickElement (MainWindow& window, const juce::String& id, bool rightButton = false)
    {
        // The shared pointer keeps the picture alive while the events run, even if the window were
        // to change to the other model's picture meanwhile.
        auto shown = picture (window);
        auto* overlay = shown->findOverlayFor (shown->findElement (id));
        // An ASSERT in a helper leaves the helper and not the test, so after a missing overlay the
        // test continues without the click.
        ASSERT_NE (overlay, nullptr) << id;
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // The peer takes positions in the window's coordinates, so the overlay's centre is
        // translated first.
        const auto at = window.getLocalPoint (overlay, overlay->getLocalBounds().getCentre()).toFloat();
        const auto button = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                            : juce::ModifierKeys::leftButtonModifier);
        // The clock is shared by the clicks of the whole program and jumps a second ahead per
        // call. Two clicks on one element are then about a second apart in event time and do not
        // merge into a double click, however fast the test runs.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 1000;
        // Three events make a click: the pointer arrives without a button, the button goes down,
        // and it comes up. The first is needed so that the component under the pointer is known
        // before the press.
        for (auto mods : { juce::ModifierKeys(), button, juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time += 5);
        // Results that the click posts to the message queue arrive during these 50 ms; the tests
        // may then check some of them without waiting further.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    // A press at the first point of a component, moves to the others and the release at the
    // last, as the window's peer delivers them.
    static void pressAndDrag (MainWindow& window, juce::Component& target, std::vector<juce::Point<int>> points)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // A clock of its own that advances 20 ms per event. A press with a single point takes
        // three events, so the next such press follows 60 ms later on this clock, not a second
        // later as with clickElement.
        static juce::int64 time = juce::Time::currentTimeMillis() + 500000;
        const auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods) {
            // Points are relative to the target and are translated at the moment of sending, so
            // they still hold if the target moves during the drag.
            peer->handleMouseEvent (
                juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint (&target, at).toFloat(), mods,
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 20);
        };
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        // The pointer arrives at the first point, presses there, visits the remaining points with
        // the button held and lets go at the last. The list must hold at least one point; with
        // exactly one the gesture is a plain click.
        send (points.front(), {});
        for (const auto& at : points)
            send (at, left);
        send (points.back(), {});
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    // Searches depth first: a child is compared, then its own subtree, then the next sibling. The
    // parent itself is not compared, and null means that no descendant has the id. With duplicate
    // ids the first in this order wins.
    static juce::Component* findDescendant (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
            if (child->getComponentID() == id)
                return child;
            else if (auto* found = findDescendant (*child, id))
                return found;
        return nullptr;
    }

    // False also stands for an element that is missing or is not a button, so an expected false
    // says less than an expected true. The tests therefore pair it with a button that must be lit.
    static bool lit (MainWindow& window, const char* name)
    {
        auto* button = dynamic_cast<juce::Button*> (picture (window)->findElement (name));
        return button != nullptr && button->getToggleState();
    }

    std::vector<uint8_t> lights() const
    {
        std::vector<uint8_t> states (24);
        // A payload of another length, such as none before the first light command, gives an empty
        // list. The callers read that as "not there yet" and, inside eventually, ask again.
        if (RavixSim_getLastPayload (device, 0x808, 0, states.data(), (uint32_t) states.size()) != 24)
            return {};
        return states;
    }

    // The press is read before the release comes, as a person's finger gives it time to be.
    void pressAndRelease (int bit)
    {
        // Counts reads before the press and again before the release, so that the second wait
        // cannot be satisfied by a read that belonged to the press. Without the waits both changes
        // could merge into one state block, and the application would see no press.
        const int reads = stateBlockReads (device);
        RavixSim_press (device, bit);
        ASSERT_TRUE (eventually ([&] { return stateBlockReads (device) > reads; }));
        const int pressedReads = stateBlockReads (device);
        RavixSim_release (device, bit);
        ASSERT_TRUE (eventually ([&] { return stateBlockReads (device) > pressedReads; }));
    }

    // The device shows a light on as 1 and a dimmed one as 2.
    bool lightsOn (std::initializer_list<int> on, std::initializer_list<int> off) const
    {
        const auto states = lights();
        if (states.size() != 24)
            return false;
        // The lights in the first list have to be exactly 1, while those in the second may have
        // any value but 1, so a dimmed light counts as off. Lights in neither list are not looked
        // at.
        for (int i : on)
            if (states[(size_t) i] != 1)
                return false;
        for (int i : off)
            if (states[(size_t) i] == 1)
                return false;
        return true;
    }

    std::vector<uint8_t> lastPayload (uint32_t category, uint32_t opcode) const
    {
        std::vector<uint8_t> bytes (4096);
        const int length = RavixSim_getLastPayload (device, category, opcode, bytes.data(), (uint32_t) bytes.size());
        // A negative result becomes an empty list; cast to size_t directly it would ask for an
        // enormous one.
        bytes.resize ((size_t) juce::jmax (0, length));
        return bytes;
    }

    // Counts a category whatever its opcode, since the log was last cleared, so a test clears the
    // log just before the action whose commands it wants to count.
    int commandsOf (uint32_t category) const
    {
        int count = 0;
        for (int i = 0; i < RavixSim_commandCount (device); ++i)
        {
            uint32_t c = 0, opcode = 0;
            RavixSim_getCommand (device, i, &c, &opcode, nullptr, 0);
            count += c == category ? 1 : 0;
        }
        return count;
    }

    static juce::String padText (const std::shared_ptr<juce::ValueTree>& root, const juce::String& pad)
    {
        // A pad's text is a property named after the pad: "sampleTopLeft" is read from
        // "sampleTopLeftstate". A missing child yields an empty text and no failure, so comparing
        // with a real state such as "Empty" also shows that the pad exists.
        return root->getChildWithName (pad)[juce::Identifier (pad + "state")].toString();
    }

    // The tone that the sampler's output carries now; 0 for silence.
    static double soundingFrequency()
    {
        auto& host = appWithSimulatedDeviceAudio.getHost();
        // Measured at the rate the virtual device runs at. The tests allow 5 percent around the
        // expected tone, which is enough to tell 300, 600 and 1200 hertz apart.
        return toneFrequency (listen (host), host.getSettings().sampleRate);
    }

    juce::String addTone (double frequency, double seconds)
    {
        // The sample is made at the same rate that soundingFrequency measures with. Its file lies
        // in the temporary home, so it must not be used after TearDown. The returned text goes
        // straight into a track property.
        return addToneSample (home->getFolder(), frequency, seconds,
                              appWithSimulatedDeviceAudio.getHost().getSettings().sampleRate);
    }

    // The level the device holds for the mixer channel of a level property.
    int32_t deviceLevelOf (const char* levelProperty) const
    {
        // Starts at -1, which is no level a test expects, so a read that leaves it untouched
        // cannot pass for a real one.
        int32_t level = -1;
        RavixSim_readState (device, RavixSimStateLevel, (uint32_t) ControlTables::levelChannel (levelProperty), &level);
        return level;
    }

    uint8_t topLeftLight() const
    {
        const auto states = lights();
        // The fourth light byte belongs to this pad. Without a light payload the result is 0,
        // which differs from the three pad states below, so waiting for one of them keeps waiting.
        return states.size() == 24 ? states[3] : 0;
    }

    static constexpr uint8_t padPlayingLight = 1;
    static constexpr uint8_t padStoppedLight = 2;
    static constexpr uint8_t padEmptyLight = 4;
    // These are masks for RavixSim_momentary. RavixSim_press and RavixSim_release take a bit's
    // number instead, such as 18 for the sampler's clear button.
    static constexpr uint32_t topLeftPadBit = 1u << 22;
    static constexpr uint32_t topRightPadBit = 1u << 23;

    std::unique_ptr<TemporaryHome> home;
    juce::StringArray alerts;
    // -1 until a device is plugged. Tests that keep the number in a local variable must not use
    // the helpers that read this member.
    int device = -1;
};
} // namespace

// Walks through one long session in which the steps build on each other: the full-size model, its
// removal, the Mini, its removal, and last a bare connection message. The order matters, because
// the settings checked after a removal are those that the connection before it left.
TEST_F (AppWithSimulatedDevice, ConnectionChangesStatusTabsAndSettings)
{
    auto& settings = UserSettings::get();
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::TutorialRan, "1");
    settings.setValue (SettingKeys::firstConnect, false);
    settings.setValue (SettingKeys::AutoCheckForUpdates, false);
    const int full = RavixSim_plug (RavixSimModelFull);
    ASSERT_GE (full, 0);

    MainWindow window ("Ravix App");
    // The expected texts end in a line break because StatusBar adds one to a text that has none.
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix connected via USB\n"; }))
        << leftStatus (window);
    EXPECT_EQ (tabs (window).getNumTabs(), 8);
    EXPECT_TRUE (window.getMainContent().isDeviceConnected());
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID), juce::String (kProductIdFull));
    EXPECT_EQ (window.getMainContent().getModelRoot()->getChildWithName ("AppTree")["ConnectedDeviceID"],
               juce::var (kProductIdFull));
    // The profile loaded at the first connection reached the device.
    EXPECT_GT (RavixSim_commandCount (full), 0);
    EXPECT_TRUE (eventually ([&] {
        return window.getMainContent().getStatusBar().getRightLabel().getText() == "Not Connected to Stream Deck App\n";
    }));
    screenshot (window, "app_full_connected");

    // Momentary bits never read the state block; a state change does.
    RavixSim_clearCommandLog (full);
    RavixSim_momentary (full, 0x1);
    // That nothing happens cannot be waited for, so the loop runs for a fixed 200 ms in which a
    // wrong read would show up in the log.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (stateBlockReads (full), 0);
    RavixSim_press (full, 3);
    // Exactly one: the log was cleared above and the momentary bit added nothing, so this press
    // accounts for the single read.
    EXPECT_TRUE (eventually ([&] { return stateBlockReads (full) == 1; })) << stateBlockReads (full);

    // The Mini takes the full-size model's place.
    RavixSim_unplug (full);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix not connected\n"; })) << leftStatus (window);
    // The full-size model was reported gone before the Mini comes, so the texts and tabs that
    // follow belong to a new connection and not to a change during the old one.
    const int mini = RavixSim_plug (RavixSimModelMini);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini connected via USB\n"; }))
        << leftStatus (window);
    ASSERT_TRUE (eventually ([&] { return tabs (window).getNumTabs() == 6; }));
    EXPECT_EQ (tabs (window).getTabNames(), ComponentEditor::tabNamesFor (kProductIdMini));
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID), juce::String (kProductIdMini));
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID), juce::String (kProductIdMini));
    screenshot (window, "app_mini_connected");

    RavixSim_unplug (mini);
    // The text still names the Mini although nothing is connected. Accordingly the removal empties
    // connectedProdID and leaves lastConnectedProdID, as the next two checks show.
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini not connected\n"; }))
        << leftStatus (window);
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID), "");
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID), juce::String (kProductIdMini));
    EXPECT_FALSE (window.getMainContent().isDeviceConnected());
    screenshot (window, "app_mini_unplugged");

    // A connection message without a product id stores empty ids and an empty status.
    window.getMainContent().actionListenerCallback ("Connected:1.2.3.4");
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "\n"; })) << leftStatus (window);
    // The fallback "unset" tells a stored empty value from a key that is missing; without it both
    // would read as empty and the check would prove nothing.
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID, "unset"), "");
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID, "unset"), "");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// Follows the chain of dialogs at a first connection: welcome, gain set-up, then the tutorial's
// continuation. A window has to close before the next opens, so the test closes them one by one
// and checks the flags that change on the way.
TEST_F (AppWithSimulatedDevice, FirstConnectionRunsTheGainSetupAndTheTutorialContinuation)
{
    auto& settings = UserSettings::get();
    // Only these two are set. TutorialRan and firstConnect stay unset, unlike in startConnected,
    // because their absence is what makes this a first start.
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::AutoCheckForUpdates, false);
    const int full = RavixSim_plug (RavixSimModelFull);
    // The serial also settles the colour expected at the end: this one reads as white, while the
    // screenshot test uses another that reads as black.
    RavixSim_setSerial (full, "S1AAC042");

    MainWindow window ("Ravix App");
    auto& main = window.getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));

    // The welcome was open when the device came, so the gain set-up waited for it.
    auto* tutorial = main.getOpenDialog() != nullptr
                         ? dynamic_cast<TutorialWindow*> (main.getOpenDialog()->getContentComponent())
                         : nullptr;
    ASSERT_NE (tutorial, nullptr);
    EXPECT_EQ (tutorial->getPage(), "WelcomeNotConnected");
    EXPECT_TRUE (main.isFirstConnectPending());
    // triggerClick posts the click and returns, so its effect is seen after the message loop has
    // run, here inside the next eventually.
    tutorial->getNextButton().triggerClick();

    // The gain set-up belongs to the content component, whereas the tutorial belongs to the main
    // content; the two have separate open dialogs, and asking the wrong one would return null.
    auto& content = main.getContentComponent();
    ASSERT_TRUE (eventually ([&] { return content.getOpenDialog() != nullptr; }));
    auto* gainSetup = dynamic_cast<GainSetupWindow*> (content.getOpenDialog()->getContentComponent());
    ASSERT_NE (gainSetup, nullptr);
    // The waiting mark is gone as soon as the gain set-up is open, while the stored firstConnect
    // is checked after its OK button was clicked.
    EXPECT_FALSE (main.isFirstConnectPending());
    gainSetup->getOkButton().triggerClick();

    ASSERT_TRUE (eventually ([&] { return main.getOpenTutorialPage() == "TutorialContinue"; }));
    // The setting is stored as text, so false is read back as "0".
    EXPECT_EQ (settings.getValue (SettingKeys::firstConnect), "0");
    // Leaving the modal state closes the dialog later through the message loop, and TutorialRan is
    // checked once the dialog is gone.
    main.getOpenDialog()->exitModalState (1);
    ASSERT_TRUE (eventually ([&] { return ! main.isTutorialOpen(); }));
    EXPECT_EQ (settings.getValue (SettingKeys::TutorialRan), "1");

    // The device's own answers: serial number and skin.
    EXPECT_EQ (main.getSerialNumber(), "S1AAC042");
    EXPECT_EQ (settings.getValue (SettingKeys::RavixColor), "white");
}

// Sends one input of each kind from the device and follows it into the model: button, encoder,
// fader, a failed read, the sampler's clear and the meter. The steps share one window, so the
// fader's 77 is still the reference when the failed read is checked.
TEST_F (AppWithSimulatedDevice, DeviceControlsReachTheModelAndThePadsTheEngine)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    auto root = main.getModelRoot();
    auto tree = [&] (const char* name) { return root->getChildWithName (name); };

    // A state change: the fx button toggles its switch in the model.
    const bool fxWasOn = tree ("fxClear")["fxClearstate"];
    RavixSim_press (device, 21);
    ASSERT_TRUE (eventually ([&] { return (bool) tree ("fxClear")["fxClearstate"] != fxWasOn; }));
    RavixSim_release (device, 21);

    // An encoder turn moves the selected preset's knob.
    RavixSim_moveEncoder (device, 2, 24);
    EXPECT_TRUE (eventually ([&] {
        return (int) tree ("reverbEncoder").getChildWithName ("reverbEncoderpreset1")["REVERB_KNOB_POSITION"] == 24;
    }));

    // A fader move sets the level of the source its fader shows (the mixer page publishes
    // the names of the sources; fader 1 shows the first).
    RavixSim_moveFader (device, 0, 77);
    EXPECT_TRUE (eventually ([&] { return (int) tree ("mixerTree")["micLevel"] == 77; }))
        << tree ("mixerTree")["micLevel"].toString();

    // A state block the device fails to deliver is reported and changes nothing (its zeroed
    // buffer would pull the fader to 0).
    RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 5, 0x800, 0, -1);
    // The move makes the application fetch the state block, and that fetch is the one that fails.
    RavixSim_moveFader (device, 1, 10);
    ASSERT_TRUE (eventually ([&] { return alerts.size() == 1; }));
    // Removed right after the alert, since the steps below need state blocks that arrive.
    RavixSim_clearFaults (device);
    EXPECT_TRUE (alerts[0].startsWith ("DCP Error")) << alerts[0];
    // Gives a wrong change time to reach the model before the level is compared; checking at once
    // would pass even if one were on its way.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ ((int) tree ("mixerTree")["micLevel"], 77);
    // The expected alert is taken out, so the check at the end covers just the steps that follow.
    alerts.clear();

    // The sampler's clear button arms the clear; the next pad asks the sampler page, through
    // the playback engine, to delete that pad's tracks, and disarms it.
    auto requests = root->getOrCreateChildWithName ("volatileTree", nullptr);
    RavixSim_press (device, 18);
    ASSERT_TRUE (eventually ([&] { return main.getControlBridge()->isSampleClearArmed(); }));
    EXPECT_TRUE ((bool) tree ("sampleClear")["sampleClearstate"]);
    // Events that arrive before the last was handled merge into one state change: let the
    // release be read before the pad comes.
    const int readsBefore = stateBlockReads (device);
    RavixSim_release (device, 18);
    ASSERT_TRUE (eventually ([&] { return stateBlockReads (device) > readsBefore; }));
    RavixSim_momentary (device, 1u << 23);
    // The request consists of two properties, pad and bank. The bank is sampleStackA because no
    // other has been chosen in this test.
    ASSERT_TRUE (eventually ([&] { return requests["deleteSampleTracksButtonName"].toString() == "sampleTopRight"; }));
    EXPECT_EQ (requests["deleteSampleTracksBankName"].toString(), "sampleStackA");
    EXPECT_FALSE (main.getControlBridge()->isSampleClearArmed());
    EXPECT_FALSE ((bool) tree ("sampleClear")["sampleClearstate"]);

    // The mic meter: polled while a page asks for it, paused and resumed by the device poll switch.
    root->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", true, nullptr);
    RavixSim_setMeterLevel (device, 321);
    EXPECT_TRUE (eventually ([&] { return (int) tree ("setupTree")["micMeterLevel"] == 321; }));
    // Switching the polling off stops it although the page's wish in pollMeterLevel stays set, and
    // because of that wish it runs again as soon as the switch is back on.
    main.setDevicePollingEnabled (false);
    EXPECT_FALSE (main.getControlBridge()->isMeterPollRunning());
    main.setDevicePollingEnabled (true);
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// Two moves of the same fader tell the first state block from the later ones: the first is read
// but leaves the level alone, the second is applied.
TEST_F (AppWithSimulatedDevice, MiniFaderPositionsOfTheFirstStateBlockAreNotApplied)
{
    auto window = startConnected (RavixSimModelMini);
    auto& main = window->getMainContent();
    auto mixer = main.getModelRoot()->getChildWithName ("mixerTree");
    const auto levelBefore = mixer["micLevel"];

    // The first state block after connecting a Mini reports where its faders stand, not moves.
    const int readsBefore = stateBlockReads (device);
    RavixSim_moveFader (device, 0, 50);
    // First the read itself is awaited, then another 100 ms pass in which a wrongly applied
    // position would reach the model. Without the first wait the comparison could run before the
    // block was even fetched.
    ASSERT_TRUE (eventually ([&] { return stateBlockReads (device) > readsBefore; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (mixer["micLevel"], levelBefore);

    // A different position from the first, so that the 60 in the model can come from this move
    // alone.
    RavixSim_moveFader (device, 0, 60);
    EXPECT_TRUE (eventually ([&] { return (int) mixer["micLevel"] == 60; })) << mixer["micLevel"].toString();
}

// Reads versions and serial directly and through the About window, then uploads an image twice,
// once with the right checksum and once with a wrong one. The meter poll is kept switched on
// throughout the uploads to show that it stops and resumes around them.
TEST_F (AppWithSimulatedDevice, SystemPageReadsTheDeviceAndTheUpdaterLoadsFirmware)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    RavixSim_setOption (device, RavixSimOptionFirmwareVersion, (2u << 20) | (3u << 12) | 9u);
    RavixSim_setOption (device, RavixSimOptionFirmwareBuild, 77);
    RavixSim_setSerial (device, "S1BBC0815");

    // What the SYSTEM page shows, read from the device.
    uint32_t major = 0, minor = 0, patch = 0, build = 0, fpga = 0;
    main.getFirmwareVersion (major, minor, patch, build);
    EXPECT_EQ (juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch) + "."
                   + juce::String (build),
               "2.3.9.77");
    main.getDiceVersion (major, minor, patch, build);
    EXPECT_EQ (juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch) + "."
                   + juce::String (build),
               "4.2.1.17");
    main.getFpgaVersion (fpga);
    // 0x0102 is 258 in decimal, which is how the About window shows it further down.
    EXPECT_EQ (fpga, 0x0102u);
    EXPECT_EQ (main.getSerialNumber(), "S1BBC0815");

    // The About window of the SYSTEM tab shows them; a version block of build 0 reads as not connected.
    auto& pages = tabs (*window);
    const int systemTab = pages.getTabNames().indexOf ("SYSTEM");
    auto* system = dynamic_cast<SystemConfig*> (pages.getTabContentComponent (systemTab));
    ASSERT_NE (system, nullptr);
    // The page reaches the device through the main content only while its tab is shown.
    pages.setCurrentTabIndex (systemTab);
    auto& page = system->getPage();
    // Calls the button's handler directly, so the window is open when the call returns. Only
    // labels directly inside the content are gathered, and a window that did not open gives an
    // empty list, which then fails the checks. The outer shown is a copy, so it can be compared
    // after the window changed.
    const auto aboutTexts = [&] {
        page.buttonClicked (page.getButton ("AboutRAVIX"));
        juce::StringArray shown;
        if (auto* open = page.getOpenWindow())
            for (auto* child : open->getContentComponent()->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    shown.add (label->getText());
        return shown;
    };
    auto shown = aboutTexts();
    for (const auto* text : { "S1BBC0815", "2.3.9.77", "4.2.1.17", "258" })
        EXPECT_TRUE (shown.contains (text)) << text << " in " << shown.joinIntoString ("|");
    RavixSim_setOption (device, RavixSimOptionFirmwareBuild, 0);
    shown = aboutTexts();
    int notConnected = 0;
    for (const auto& text : shown)
        notConnected += text == "Not Connected" ? 1 : 0;
    // Three labels change, as many as there are version texts in the list above; the serial number
    // does not depend on the build and stays.
    EXPECT_EQ (notConnected, 3) << shown.joinIntoString ("|");
    EXPECT_TRUE (shown.contains ("S1BBC0815"));
    // The window is closed and awaited before the build is set back, so no modal window is open
    // when the upload starts.
    page.getOpenWindow()->exitModalState (0);
    ASSERT_TRUE (eventually ([&] { return page.getOpenWindow() == nullptr; }));
    RavixSim_setOption (device, RavixSimOptionFirmwareBuild, 77);

    // A firmware image goes into the update segment with the meter poll paused meanwhile.
    main.getModelRoot()->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", true, nullptr);
    ASSERT_TRUE (main.getControlBridge()->isMeterPollRunning());
    // 70000 bytes is more than 64 KiB, so offsets beyond 16 bits are written and compared too. The
    // fixed seed gives the same bytes in every run.
    std::vector<uint8_t> image (70000);
    juce::Random random (99);
    for (auto& byte : image)
        byte = (uint8_t) random.nextInt (256);
    const auto imageFile = home->getFolder().getChildFile ("image.bin");
    ASSERT_TRUE (imageFile.replaceWithData (image.data(), image.size()));
    const auto crc = kelva::dice::dcp_crc32 (image.data(), (uint32_t) image.size());

    auto& updater = main.getUpdater();
    RavixSim_clearCommandLog (device);
    // The call returns when the upload has ended, so the poll and the memory can be checked right
    // after it.
    ASSERT_TRUE (updater.uploadFirmware (imageFile.getFullPathName(), (uint32_t) image.size(), crc));
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
    std::vector<uint8_t> written (image.size());
    // The image is read back from the segment the interface selected for the update, from offset
    // 0, and compared byte for byte.
    ASSERT_EQ (RavixSim_readNvm (device, (uint32_t) main.getDiceInterface()->getSelectedNvmSegment(), 0, written.data(),
                                 (uint32_t) written.size()),
               0);
    EXPECT_TRUE (written == image);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    // The poll did not run into the upload's held commands: it reads the meter again.
    RavixSim_setMeterLevel (device, 555);
    EXPECT_TRUE (
        eventually ([&] { return (int) main.getModelRoot()->getChildWithName ("setupTree")["micMeterLevel"] == 555; }));

    // An image other than the announced one is refused before anything is erased.
    RavixSim_clearCommandLog (device);
    // Flipping the lowest bit of the checksum leaves file and length correct, so the checksum is
    // the single reason for the refusal.
    EXPECT_FALSE (updater.uploadFirmware (imageFile.getFullPathName(), (uint32_t) image.size(), crc ^ 1u));
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0], "Firmware update: An error occurred. Could not load firmware image to the device.");
    // The log was cleared before the attempt, so a command of this category would come from the
    // refused upload. Its opcode is printed to tell which step went too far.
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
        EXPECT_NE (category, 4u) << "NVM opcode " << opcode;
    }
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
}

// The upload runs in the framework's progress window: modal while the firmware thread runs,
// titled "Firmware progress...", a progress bar and no buttons, the thread's status text shown.
TEST_F (AppWithSimulatedDevice, FirmwareUploadRunsInTheFrameworksProgressWindow)
{
    auto window = startConnected (RavixSimModelFull);
    auto dice = window->getMainContent().getDiceInterface();
    ASSERT_NE (dice, nullptr);
    // With the delay of 1 ms per response set below, an image of 256 KiB keeps the upload running
    // long enough for a timer of 20 ms to see the window.
    std::vector<uint8_t> image (256 * 1024);
    juce::Random random (7);
    for (auto& byte : image)
        byte = (uint8_t) random.nextInt (256);
    const auto imageFile = home->getFolder().getChildFile ("image.bin");
    ASSERT_TRUE (imageFile.replaceWithData (image.data(), image.size()));
    RavixSim_setOption (device, RavixSimOptionResponseDelayMs, 1);

    // Watches from a timer, because uploadFirmware does not return until the upload is over. Its
    // modal window runs the message loop meanwhile, and the timer's callbacks come from there.
    struct ModalWatch : juce::Timer
    {
        void timerCallback() override
        {
            auto* shown = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            // Between the windows, or while another component is modal, there is nothing to
            // record.
            if (shown == nullptr)
                return;
            // Repeated texts are kept once, so a title that stays the same leaves a list of one
            // entry, which is what the comparison below expects. The button count keeps its
            // highest value and hasBar stays true once it was seen.
            titles.addIfNotAlreadyThere (shown->getName());
            descriptions.addIfNotAlreadyThere (shown->getDescription());
            buttons = juce::jmax (buttons, shown->getNumButtons());
            for (auto* child : shown->getChildren())
                hasBar = hasBar || dynamic_cast<juce::ProgressBar*> (child) != nullptr;
        }
        juce::StringArray titles, descriptions;
        int buttons = 0;
        bool hasBar = false;
    } watch;
    watch.startTimer (20);
    ASSERT_TRUE (dice->uploadFirmware (imageFile.getFullPathName(), "Update", (uint32_t) image.size(),
                                       kelva::dice::dcp_crc32 (image.data(), (uint32_t) image.size())));
    watch.stopTimer();

    EXPECT_EQ (watch.titles, juce::StringArray ("Firmware progress..."));
    EXPECT_TRUE (watch.hasBar);
    EXPECT_EQ (watch.buttons, 0);
    // Without at least one recorded description the loop below would pass without checking
    // anything.
    ASSERT_FALSE (watch.descriptions.isEmpty());
    for (const auto& description : watch.descriptions)
        EXPECT_TRUE (description.startsWith ("Firmware progress...") && description.endsWith ("\n\n")) << description;
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, PictureClicksOpenTheirTabsAndShowTheMask)
{
    auto window = startConnected (RavixSimModelFull);
    window->setVisible (true);
    auto& editor = window->getMainContent().getContentComponent().getSetupArea().getEditor();
    // Pairs an element and a mouse button with the tab expected to open. FaderStrip1 appears
    // twice, since its right click leads to another tab than its left click.
    struct Case
    {
        const char* element;
        bool right;
        const char* tab;
    };
    const Case cases[] = {
        { "fxSelectionDummyComponent", false, "EFFECTS" },
        { "FaderStrip1", false, "CONFIGURE" },
        { "FaderStrip1", true, "LIGHTING" },
    };
    // Clears the mask left from the start, so that a valid mask image after the first click comes
    // from that click.
    shown (*window)->showSelectionMask ({});
    for (const auto& c : cases)
    {
        clickElement (*window, c.element, c.right);
        EXPECT_TRUE (eventually ([&] { return editor.getCurrentTabName() == c.tab; }))
            << c.element << ": " << editor.getCurrentTabName();
        EXPECT_TRUE (eventually ([&] { return picture (*window)->getMaskComponent().getImage().isValid(); }))
            << c.element;
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// The COUGH/BLEEP lighting page opens bound to a button, reached by its tab or by the picture:
// a colour picked at once reaches the device and the picture.
TEST_F (AppWithSimulatedDevice, TheCoughBleepLightingPageOpensBoundToItsFirstButton)
{
    // The place of the colour in the device's list of colour words, as read back through
    // RavixSimStateColour below.
    constexpr uint32_t bleepActiveWord = 126;
    // Both models are tried both ways, in four rounds with a window and a connection of their own.
    const std::pair<int, bool> cases[] { { RavixSimModelFull, false },
                                         { RavixSimModelFull, true },
                                         { RavixSimModelMini, false },
                                         { RavixSimModelMini, true } };
    for (const auto& [model, byPicture] : cases)
    {
        auto window = startConnected (model);
        window->setVisible (true);
        auto& editor = window->getMainContent().getContentComponent().getSetupArea().getEditor();
        if (byPicture)
        {
            // The strip has another element name on the Mini. The last argument makes it a right
            // click, which is the one that leads to lighting.
            clickElement (*window, model == RavixSimModelMini ? "miniSwearCoughStrip" : "swearSelectionDummyComponent",
                          true);
        }
        else
        {
            // By the tab, the COUGH/BLEEP page still has to be chosen with the style button; by
            // the picture, the click alone has to lead there.
            editor.getTabs().setCurrentTabIndex (editor.getTabs().getTabNames().indexOf ("LIGHTING"));
            auto* lighting = dynamic_cast<LightingConfig*> (editor.getTabs().getCurrentContentComponent());
            ASSERT_NE (lighting, nullptr);
            lighting->getStyleButton (3).setToggleState (true, juce::sendNotification);
        }
        // Looked up again after both ways, so the checks from here on are the same for them and
        // also show that the picture's click reached the lighting tab.
        auto* lighting = dynamic_cast<LightingConfig*> (editor.getTabs().getCurrentContentComponent());
        ASSERT_NE (lighting, nullptr) << model << byPicture;
        auto& page = lighting->getCoughSwearStyle();
        ASSERT_TRUE (eventually ([&] { return page.isShowing(); })) << model << byPicture;

        auto bleep = window->getMainContent().getModelRoot()->getChildWithName ("swear");
        // The model stores the colour as hexadecimal text with alpha first. That the picker
        // already shows it means the page was bound before a button was chosen on it.
        EXPECT_EQ (page.getActivePicker().getColour().getARGB(),
                   (juce::uint32) bleep["swearcolour0"].toString().getHexValue32())
            << model << byPicture;
        page.getActivePicker().setColour (juce::Colour (0xff1234abu), true);
        // The model keeps the alpha, so 0xff1234ab becomes "FF1234AB", whereas the device's word
        // holds the three colour bytes alone, 0x1234ab.
        EXPECT_TRUE (eventually ([&] { return bleep["swearcolour0"].toString() == "FF1234AB"; })) << model << byPicture;
        EXPECT_TRUE (eventually ([&] {
            int32_t colour = 0;
            return RavixSim_readState (device, RavixSimStateColour, bleepActiveWord, &colour) == 0
                   && colour == 0x1234ab;
        })) << model
            << byPicture;
        auto* button = dynamic_cast<GlowButton*> (findDescendant (*picture (*window), "swear"));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getOnColour().getARGB(), 0xff1234abu) << model << byPicture;

        // The window goes before the device is unplugged, so it does not handle the removal, and
        // the next round starts with a fresh one.
        window.reset();
        RavixSim_unplug (device);
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// At the very first start the Default mic profile is made before the model is known: a Mini
// plugged then gets its own equaliser in the model, the profile file, the page and the device.
TEST_F (AppWithSimulatedDevice, AMiniAtTheFirstStartGetsItsOwnEqualiser)
{
    auto window = startConnected (RavixSimModelMini);
    auto& main = window->getMainContent();
    auto& editor = main.getContentComponent().getSetupArea().getEditor();
    editor.getTabs().setCurrentTabIndex (editor.getTabs().getTabNames().indexOf ("MIC"));
    auto* mic = dynamic_cast<MicConfig*> (editor.getTabs().getCurrentContentComponent());
    ASSERT_NE (mic, nullptr);
    const auto dsp = main.getModelRoot()->getChildWithName (Ids::dspTree);
    // Parsed from the file on disk, so the check covers what was saved and not the profile object
    // in memory.
    const auto stored = juce::parseXML (getMicProfilesFolder().getChildFile ("Default.ravixMicProfile"));
    ASSERT_NE (stored, nullptr);
    const auto* storedDsp = stored->getChildByName ("dspTreeMicProfile");
    ASSERT_NE (storedDsp, nullptr);

    // The two lists belong together by position. From 1000 hertz up a label counts in KHz with one
    // decimal, so 1500 reads "1.5KHz".
    const int hertz[] { 90, 160, 480, 1500, 4500, 7800 };
    const char* const labels[] { "90Hz", "160Hz", "480Hz", "1.5KHz", "4.5KHz", "7.8KHz" };
    const auto& bands = mic->getPage().getEqualiser().getBandSliders();
    ASSERT_EQ (bands.size(), 6);
    for (int band = 0; band < 6; ++band)
    {
        const auto& frequency = Ids::micMiniEqFreqIds[band];
        EXPECT_EQ ((int) dsp[frequency], hertz[band]) << frequency.toString();
        // The fallback -1 makes a missing attribute fail with a clear value instead of passing for
        // a frequency.
        EXPECT_EQ (storedDsp->getIntAttribute (frequency, -1), hertz[band]) << frequency.toString();
        EXPECT_EQ (bands[band]->getTitleLabel().getText(), labels[band]);
        int32_t sent = 0;
        // The id the device knows is one below the table's entry.
        const auto id = ControlTables::miniParameterEntry (frequency.toString().toRawUTF8()) - 1;
        // The device holds the bits of a float and not the integer: 90 arrives as 0x42b40000.
        // Hence the expected value goes through floatBits before the comparison.
        EXPECT_TRUE (eventually ([&] {
            return RavixSim_readState (device, RavixSimStateMiniParameter, (uint32_t) id, &sent) == 0
                   && (uint32_t) sent == DeviceValues::floatBits ((float) hertz[band]);
        })) << frequency.toString()
            << " " << sent;
    }
    // The Mini's own values count as the profile's state and not as an edit by the user, so the
    // profile must not ask to be saved.
    EXPECT_FALSE (main.getContentComponent().getMicProfileManager().getCurrentProfile()->isDirty());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// The gain set-up's meter holds the Mini's gate attenuation at 0 and puts it back: MIC SETUP
// opened (as at the first start, or from its button) and confirmed untouched leaves the mic
// profile as it was, on both models.
TEST_F (AppWithSimulatedDevice, MicSetupConfirmedUntouchedLeavesTheMicProfileClean)
{
    // The application's own maker of the button's panel.
    MicConfig::setGainSetupPanelMaker ([] (juce::Component& owner, std::shared_ptr<juce::ValueTree> root) {
        return std::make_unique<GainSetupWindow> (&owner, "Window Component", std::move (root));
    });
    // Both models with both ways of opening the window, four rounds in all; the trace names the
    // round in a failure's message.
    for (const int model : { RavixSimModelMini, RavixSimModelFull })
        for (const bool fromButton : { false, true })
        {
            SCOPED_TRACE (juce::String (model == RavixSimModelMini ? "Mini" : "full-size")
                          + (fromButton ? ", from its button" : ", as at the first start"));
            auto window = startConnected (model);
            auto& main = window->getMainContent();
            auto& content = main.getContentComponent();
            auto& editor = content.getSetupArea().getEditor();
            editor.getTabs().setCurrentTabIndex (editor.getTabs().getTabNames().indexOf ("MIC"));
            auto* micSetup = dynamic_cast<MicSetupComponent*> (findDescendant (*window, "micSetup"));
            ASSERT_NE (micSetup, nullptr);
            // The shared pointer is kept over the whole round, so the same profile is compared
            // before and after the dialog.
            const auto profile = content.getMicProfileManager().getCurrentProfile();
            ASSERT_FALSE (profile->isDirty());

            // The window has a different owner depending on how it was opened, so the place to
            // look for it is chosen once here and used for opening and closing alike.
            const auto openDialog = [&] { return fromButton ? micSetup->getOpenDialog() : content.getOpenDialog(); };
            if (fromButton)
                micSetup->getButton().triggerClick();
            else
                content.showGainSetupWindow();
            ASSERT_TRUE (eventually ([&] { return openDialog() != nullptr; }));
            auto* gainSetup = dynamic_cast<GainSetupWindow*> (openDialog()->getContentComponent());
            ASSERT_NE (gainSetup, nullptr);
            // Keeps the window open for 600 ms, so that the meter really runs and the gate
            // attenuation is held at 0 before OK is pressed. Confirming at once could pass without
            // the value having been touched.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
            gainSetup->getOkButton().triggerClick();
            ASSERT_TRUE (eventually ([&] { return openDialog() == nullptr; }));
            // Changes that follow the closing get 300 ms to arrive, so a late write that marks the
            // profile as changed is caught.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

            EXPECT_FALSE (profile->isDirty());
            EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty, false));
            // Compares the value itself as well, since a clean mark alone would not show that the
            // attenuation was put back.
            EXPECT_EQ ((int) main.getModelRoot()->getChildWithName (Ids::dspTree)[Ids::MIC_GATE_ATTEN],
                       (int) profile->getChildTreeByName (Ids::dspTree)[Ids::MIC_GATE_ATTEN]);
            window.reset();
            // The simulator is reset instead of unplugging the device, so the next round starts
            // without levels or parameters from this one.
            RavixSim_reset();
        }
    // The maker is process-wide and would otherwise still be in place for the tests that run after
    // this one.
    MicConfig::setGainSetupPanelMaker ({});
}

// The picture's fader knob and mute button work with the mouse as on the device; a click
// elsewhere on the strip still selects it and opens its settings.
TEST_F (AppWithSimulatedDevice, ThePicturesFaderKnobAndMuteButtonTakeTheMouse)
{
    for (const auto model : { RavixSimModelFull, RavixSimModelMini })
    {
        auto window = startConnected (model);
        window->setVisible (true);
        auto& editor = window->getMainContent().getContentComponent().getSetupArea().getEditor();
        auto mixer = window->getMainContent().getModelRoot()->getChildWithName (Ids::mixerTree);
        auto* strip = picture (*window)->findElement ("FaderStrip2");
        ASSERT_NE (strip, nullptr);
        FaderMeter* meter = nullptr;
        juce::Component* mute = nullptr;
        for (auto* part : strip->getChildren())
        {
            // Keeps the first meter found among the strip's parts, while the mute button is told
            // by its id. The button of FaderStrip2 is "mute3", so the two numbers do not match.
            meter = meter != nullptr ? meter : dynamic_cast<FaderMeter*> (part);
            mute = part->getComponentID() == "mute3" ? part : mute;
        }
        ASSERT_NE (meter, nullptr);
        ASSERT_NE (mute, nullptr);
        const auto channel = (uint32_t) ControlTables::levelChannel ("musicLevel");
        const auto deviceLevel = [&] {
            int32_t level = -1;
            RavixSim_readState (device, RavixSimStateLevel, channel, &level);
            return level;
        };
        // Sets a known starting level and waits until the device has it, so that the later change
        // can be traced to the drag.
        mixer.setProperty ("musicLevel", 128, nullptr);
        ASSERT_TRUE (eventually ([&] { return deviceLevel() == 128; })) << model << " " << deviceLevel();
        // Remembered to show that neither the drag nor the mute button counts as a click on the
        // strip, which would open another tab.
        const auto tabBefore = editor.getCurrentTabName();

        // The knob dragged down by a quarter of its travel.
        auto& slider = meter->getSlider();
        // The knob's centre is worked out from the slider's value, so the press hits it on both
        // models whatever their size.
        const juce::Point<int> knob (meter->getWidth() / 2, (int) slider.getPositionOfValue (slider.getValue()));
        // Press on the knob, a stop half way and the release 60 pixels down. The stop in between
        // makes it a movement in steps and not a single jump.
        pressAndDrag (*window, *meter, { knob, knob.translated (0, 30), knob.translated (0, 60) });
        const int dragged = mixer["musicLevel"].toString().getIntValue();
        // The exact level depends on the picture's height, so the test asks for a value between
        // the ends and then compares the device with the model.
        EXPECT_LT (dragged, 128) << model;
        EXPECT_GT (dragged, 0) << model;
        EXPECT_TRUE (eventually ([&] { return deviceLevel() == dragged; })) << model << " " << deviceLevel();

        // The mute button mutes the music channel on the device, and a second press unmutes it.
        const auto deviceMuted = [&] {
            int32_t muted = -1;
            RavixSim_readState (device, RavixSimStateMute, channel, &muted);
            return muted;
        };
        const auto muteCentre = mute->getLocalBounds().getCentre();
        // A single point makes press and release at the same place, which is a plain click on the
        // button.
        pressAndDrag (*window, *mute, { muteCentre });
        EXPECT_TRUE (eventually ([&] { return deviceMuted() == 1; })) << model;
        pressAndDrag (*window, *mute, { muteCentre });
        EXPECT_TRUE (eventually ([&] { return deviceMuted() == 0; })) << model;
        EXPECT_EQ (editor.getCurrentTabName(), tabBefore) << model;

        // Between the fader and its mute button the strip is selected as before.
        const auto gap = strip->getLocalPoint (meter, juce::Point<int> (meter->getWidth() / 2, meter->getHeight() + 8));
        // The point lies 8 pixels below the meter and is given in the strip's coordinates, so the
        // strip's own overlay gets the click and not one of its controls.
        pressAndDrag (*window, *strip, { gap });
        EXPECT_TRUE (eventually ([&] { return editor.getCurrentTabName() == "CONFIGURE"; }))
            << model << " " << editor.getCurrentTabName();
        // An ASSERT, because the next line takes the first selected item and there has to be one.
        ASSERT_EQ (picture (*window)->getSelectionContainer().selection.getNumSelected(), 1);
        EXPECT_EQ (picture (*window)->getSelectionContainer().selection.getSelectedItem (0)->getComponentID(),
                   "FaderStrip2");

        window.reset();
        RavixSim_unplug (device);
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// A press on the fader knob of the picture, anywhere on it, leaves the level; a drag from there
// moves the knob by as much as the mouse moved.
TEST_F (AppWithSimulatedDevice, APressOnTheFaderKnobKeepsTheLevelAndADragMovesItByTheMouse)
{
    for (const auto model : { RavixSimModelFull, RavixSimModelMini })
    {
        auto window = startConnected (model);
        window->setVisible (true);
        auto mixer = window->getMainContent().getModelRoot()->getChildWithName (Ids::mixerTree);
        FaderMeter* meter = nullptr;
        for (auto* part : picture (*window)->findElement ("FaderStrip2")->getChildren())
            meter = meter != nullptr ? meter : dynamic_cast<FaderMeter*> (part);
        ASSERT_NE (meter, nullptr);
        const auto deviceLevel = [this] { return deviceLevelOf ("musicLevel"); };
        mixer.setProperty ("musicLevel", 128, nullptr);
        ASSERT_TRUE (eventually ([&] { return deviceLevel() == 128; })) << model;

        auto& slider = meter->getSlider();
        const auto knobY = (int) slider.getPositionOfValue (slider.getValue());
        const juce::Point<int> centre (meter->getWidth() / 2, knobY);
        // The farthest rows of the knob above and below its centre.
        int reach = 0;
        // Widens the distance while the rows above and below both still lie on the knob, and stops
        // at the first side that ends. A knob reaching 5 rows up and 6 down gives 5, so both
        // presses below are certain to hit it.
        while (meter->isOnKnob (centre.translated (0, reach + 1))
               && meter->isOnKnob (centre.translated (0, -reach - 1)))
            ++reach;
        // With a smaller reach the edge would hardly differ from the centre, and a jump of the
        // knob could go unnoticed.
        ASSERT_GE (reach, 3) << model;
        for (const int edge : { -reach, reach })
        {
            SCOPED_TRACE (juce::String (model) + " press " + juce::String (edge) + " from the centre");
            pressAndDrag (*window, *meter, { centre.translated (0, edge) });
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            // A press off the centre must not pull the centre to the pointer; if it did, the level
            // would change by the rows in reach.
            EXPECT_EQ (mixer["musicLevel"].toString().getIntValue(), 128);
            EXPECT_EQ (deviceLevel(), 128);
        }

        // Grabbed at its lower edge and dragged 30 pixels down: the knob's centre follows by 30.
        const auto start = centre.translated (0, reach);
        // The pointer travels from knobY + reach to knobY + reach + 30. If the knob jumped to the
        // pointer, its centre would move by reach more than expected.
        pressAndDrag (*window, *meter, { start, start.translated (0, 15), start.translated (0, 30) });
        const auto moved = (int) slider.getPositionOfValue (slider.getValue());
        // Two pixels of tolerance, because the position is turned into a whole level and back into
        // pixels, which rounds twice.
        EXPECT_NEAR (moved, knobY + 30, 2) << model;
        EXPECT_TRUE (eventually ([&] { return deviceLevel() == mixer["musicLevel"].toString().getIntValue(); }));
        EXPECT_LT (deviceLevel(), 128) << model;

        window.reset();
        RavixSim_unplug (device);
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// Un-muting with the device's own mute button restores the level the fader last set, also when
// the fader moved while the channel was muted.
TEST_F (AppWithSimulatedDevice, TheDevicesMuteButtonRestoresTheLevelTheFaderLastSet)
{
    constexpr int mute1Bit = 4;
    auto window = startConnected (RavixSimModelFull);
    auto mixer = window->getMainContent().getModelRoot()->getChildWithName (Ids::mixerTree);
    const auto deviceMicLevel = [this] {
        int32_t level = -1;
        RavixSim_readState (device, RavixSimStateLevel, 0, &level);
        return level;
    };
    // Waits until model and device hold the level at the same moment; one of them alone could
    // still be on its way to another value.
    const auto holds = [&] (int level) {
        return eventually ([&] { return (int) mixer["micLevel"] == level && deviceMicLevel() == level; });
    };
    auto& editor = window->getMainContent().getContentComponent().getSetupArea().getEditor();
    editor.getTabs().setCurrentTabIndex (editor.getTabs().getTabNames().indexOf ("MIXER"));
    auto* mixerPage = dynamic_cast<ChannelConfig*> (editor.getTabs().getCurrentContentComponent());
    ASSERT_NE (mixerPage, nullptr);
    auto& micStrip = *mixerPage->getChannelSettings().getChannelMixer().findStrip ("MIC");
    // The page's slider runs from 0 to 100 and the level from 0 to 255: 28 becomes 71.4 and is
    // stored as 71. That level is the one the fader then replaces.
    micStrip.getSlider (0).setValue (28, juce::sendNotificationSync);
    ASSERT_TRUE (holds (71)) << mixer["micLevel"].toString() << " " << deviceMicLevel();
    RavixSim_moveFader (device, 0, 120);
    ASSERT_TRUE (eventually ([&] { return (int) mixer["micLevel"] == 120; }));

    // From here on the log holds the commands of the two mute presses, which are searched below.
    RavixSim_clearCommandLog (device);
    // The first press mutes and the second unmutes. Each waits for its reads, so the two are not
    // taken for one.
    pressAndRelease (mute1Bit);
    pressAndRelease (mute1Bit);
    EXPECT_TRUE (holds (120)) << mixer["micLevel"].toString() << " " << deviceMicLevel();
    // The way back from 120: 120 of 255 is 47.06 percent, so the slider stands at 47. Likewise 60
    // gives 23.5 and rounds to 24 further down.
    EXPECT_EQ (juce::roundToInt (micStrip.getSlider (0).getValue()), 47);
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        uint8_t level = 0;
        // Looks at level commands with a payload of one byte. The end result alone would not show
        // a short return to the old level 71, so every such command since the log was cleared is
        // checked.
        if (RavixSim_getCommand (device, i, &category, &opcode, &level, 1) == 1 && category == 0x806 && opcode == 0)
        {
            EXPECT_NE (level, 71) << "the level the fader replaced";
        }
    }

    pressAndRelease (mute1Bit);
    RavixSim_moveFader (device, 0, 60);
    // A fixed wait, because the test does not assume where the moved fader shows while the channel
    // is muted. The level 60 is then expected after the unmute.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    pressAndRelease (mute1Bit);
    EXPECT_TRUE (holds (60)) << mixer["micLevel"].toString() << " " << deviceMicLevel();
    EXPECT_EQ (juce::roundToInt (micStrip.getSlider (0).getValue()), 24);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, PresetAndBankChoicesOnThePictureAndOnTheDeviceAgree)
{
    auto window = startConnected (RavixSimModelFull);
    window->setVisible (true);
    auto root = window->getMainContent().getModelRoot();
    // Bank 3's reverb knob stands elsewhere than bank 1's, so that its parameters differ.
    auto reverb = root->getOrCreateChildWithName ("reverbEncoder", nullptr);
    // The two presets get different knob positions, 21 and 3, because equal ones would give equal
    // parameters, and a bank switch could not be seen in the payload.
    reverb.getOrCreateChildWithName ("reverbEncoderpreset3", nullptr).setProperty ("REVERB_KNOB_POSITION", 21, nullptr);
    reverb.getOrCreateChildWithName ("reverbEncoderpreset1", nullptr).setProperty ("REVERB_KNOB_POSITION", 3, nullptr);
    ASSERT_TRUE (lit (*window, "effects1"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    // Taken after 200 ms, when the start's own parameter commands are through. An earlier copy
    // could differ from the next payload without a bank switch.
    const auto bankOneParameters = lastPayload (0x801, 0);

    // effects3 clicked on the picture.
    clickElement (*window, "effects3");
    EXPECT_TRUE (lit (*window, "effects3"));
    EXPECT_FALSE (lit (*window, "effects1"));
    // The light's number is the button's bit number: 10 for effects3 and 0 for effects1. The same
    // holds for the sample banks, 7 for B and 2 for A.
    ASSERT_TRUE (eventually ([&] { return lightsOn ({ 10 }, { 0 }); }))
        << juce::String::toHexString (lights().data(), (int) lights().size());
    EXPECT_TRUE (eventually ([&] { return lastPayload (0x801, 0) != bankOneParameters; }));
    const auto bankThreeParameters = lastPayload (0x801, 0);
    // An empty payload would also differ from the first one, so this makes sure that parameters
    // were really sent.
    EXPECT_FALSE (bankThreeParameters.empty());

    // Back to bank 1 with a click, then bank 3 from the device's own button (bit 10).
    clickElement (*window, "effects1");
    ASSERT_TRUE (eventually ([&] { return lightsOn ({ 0 }, { 10 }); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    // Taken anew after the return to bank 1, so the comparison after the device's press starts
    // from what was last sent.
    const auto bankOneAgain = lastPayload (0x801, 0);
    pressAndRelease (10);
    EXPECT_TRUE (eventually ([&] { return lit (*window, "effects3") && ! lit (*window, "effects1"); }));
    EXPECT_TRUE (eventually ([&] { return lightsOn ({ 10 }, { 0 }); }));
    EXPECT_TRUE (eventually ([&] { return lastPayload (0x801, 0) != bankOneAgain; }));
    // A choice made on the device moves the selection on the picture too, as a click there would.
    EXPECT_EQ (picture (*window)->getSelectionContainer().selection.getSelectedItem (0)->getComponentID(),
               "fxSelectionDummyComponent");

    // Sample bank B: a click and the device button (bit 7) end alike.
    auto context = root->getChildWithName ("selectedContext");
    clickElement (*window, "sampleBankB");
    EXPECT_TRUE (lit (*window, "sampleBankB"));
    EXPECT_EQ (context["selectedSampleStack"].toString(), "sampleStackB");
    EXPECT_TRUE (eventually ([&] { return lightsOn ({ 7 }, { 2 }); }));
    // Back to bank A first, so that the device's button has a change to make and cannot pass on
    // the state the click left.
    clickElement (*window, "sampleBankA");
    ASSERT_TRUE (eventually ([&] { return lightsOn ({ 2 }, { 7 }); }));
    pressAndRelease (7);
    EXPECT_TRUE (eventually ([&] { return lit (*window, "sampleBankB") && ! lit (*window, "sampleBankA"); }));
    EXPECT_TRUE (eventually ([&] { return context["selectedSampleStack"].toString() == "sampleStackB"; }));
    EXPECT_TRUE (eventually ([&] { return lightsOn ({ 7 }, { 2 }); }));
    EXPECT_EQ (picture (*window)->getSelectionContainer().selection.getSelectedItem (0)->getComponentID(),
               "sampleSelectionDummyComponent");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, PluggingTheOtherModelSwapsThePicturesAndEachKeepsItsSelection)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    // The shared pointer keeps the first picture for the comparison by identity at the end, where
    // the same object and not an equal one has to come back.
    const auto full = picture (*window);
    shown (*window)->selectElement ("FaderStrip2");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    RavixSim_unplug (device);
    ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
    device = RavixSim_plug (RavixSimModelMini);
    // The picture and the connection are awaited separately, since either may be ready first.
    ASSERT_TRUE (eventually ([&] { return main.getDeviceImages().isMini(); }));
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
    auto mini = picture (*window);
    EXPECT_NE (mini, full);
    EXPECT_EQ (main.getDeviceImages().getInterface()->getImageWidth(), 395);
    // The control bridge has to work on the picture now shown; with the old one, changes from the
    // device would light a hidden picture.
    EXPECT_EQ (main.getControlBridge()->getInteractiveDeviceImage(), main.getDeviceImages().getInterface());
    EXPECT_TRUE (mini->isShowing());
    EXPECT_FALSE (full->isShowing());

    RavixSim_unplug (device);
    ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
    device = RavixSim_plug (RavixSimModelFull);
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected() && ! main.getDeviceImages().isMini(); }));
    EXPECT_EQ (picture (*window), full);
    // The selection was made before the swap and is expected without a new click, so it must have
    // stayed with the picture while that was hidden.
    EXPECT_EQ (full->getSelectionContainer().selection.getNumSelected(), 1);
    EXPECT_EQ (full->getSelectionContainer().selection.getSelectedItem (0)->getComponentID(), "FaderStrip2");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, ConnectingShowsTheBanksOfTheLastLoadedProfile)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    auto root = main.getModelRoot();
    // Builds the property name from the element's: "effects3" is written as "effects3state".
    auto setState = [&] (const char* name, const char* value) {
        root->getOrCreateChildWithName (name, nullptr).setProperty (juce::String (name) + "state", value, nullptr);
    };
    setState ("effects3", "1");
    setState ("effects1", "0");
    setState ("sampleBankB", "1");
    setState ("sampleBankA", "0");
    const auto profile = getProfilesFolder().getChildFile ("Bank three");
    getProfilesFolder().createDirectory();
    // The file gets bank three and sample bank B, the values set just above.
    ASSERT_TRUE (main.getProfileBrowser().saveProfile (profile, *root, getAppDataFolder()));
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, profile.getFileName());
    // The model is set to the opposite of the file, so after the reconnection the lit buttons can
    // come from the loaded profile alone.
    setState ("effects3", "0");
    setState ("effects1", "1");
    setState ("sampleBankB", "0");
    setState ("sampleBankA", "1");

    RavixSim_unplug (device);
    ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
    device = RavixSim_plug (RavixSimModelFull);
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
    EXPECT_TRUE (eventually ([&] { return lit (*window, "effects3") && lit (*window, "sampleBankB"); }));
    EXPECT_FALSE (lit (*window, "effects1"));
    EXPECT_FALSE (lit (*window, "sampleBankA"));
}

// Before its merge a profile load writes the default routing through the routing page, whose
// listener the editor detaches around that call: the stored routes end up in the model, on the
// page and on the device, and the page follows the model again afterwards.
TEST_F (AppWithSimulatedDevice, AProfileLoadLeavesTheStoredRoutesOnTheRoutingPageAndTheDevice)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    auto root = main.getModelRoot();
    // The routing page is the editor's next command target, which gives the test a way to it
    // without looking through the tabs.
    auto* routingPage = dynamic_cast<MixerSettings*> (
        main.getContentComponent().getSetupArea().getEditor().getNextCommandTarget());
    ASSERT_NE (routingPage, nullptr);
    auto mixer = root->getChildWithName (Ids::mixerTree);
    // A route is stored as the text of its matrix value: "8192", which is 0x2000, for on and "0"
    // for off. The two routes get opposite values, so a profile that turned everything on or off
    // would fail.
    const auto setRoutes = [&mixer] (const char* micToStream, const char* musicToLineOut) {
        mixer.setProperty ("micToStream", micToStream, nullptr);
        mixer.setProperty ("musicToLineOut", musicToLineOut, nullptr);
    };
    setRoutes ("0", "8192");
    const auto profile = getProfilesFolder().getChildFile ("Routes.ravix");
    ASSERT_TRUE (main.getProfileBrowser().saveProfile (profile, *root, getAppDataFolder()));
    // Both routes are turned round after saving, so the stored state is visibly different from the
    // one before the load.
    setRoutes ("8192", "0");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    ASSERT_TRUE (main.getProfileBrowser().loadProfile (profile.getFullPathName(), *root, getAppDataFolder(), false));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    const auto deviceCell = [this] (int row, int column) {
        // The device's matrix is read by a single index with 13 columns to a row: row 14 and
        // column 8 give 190.
        int32_t value = -1;
        RavixSim_readState (device, RavixSimStateRoutingCell, (uint32_t) (row * 13 + column), &value);
        return value;
    };
    const auto cellOn = [routingPage] (MixerInput input, MixerOutput output) {
        return routingPage->getRoutingTable().getCell (input, output)->getToggleState();
    };
    EXPECT_EQ (mixer["micToStream"].toString(), "0");
    EXPECT_EQ (mixer["musicToLineOut"].toString(), "8192");
    EXPECT_FALSE (cellOn (MixerInput::Mic, MixerOutput::Stream));
    EXPECT_TRUE (cellOn (MixerInput::Music, MixerOutput::LineOut));
    EXPECT_EQ (deviceCell (2, 2), 0) << "mic to stream";
    EXPECT_EQ (deviceCell (14, 8), 0x2000) << "music to line out";

    // Changed in the model again without running the message loop, so the page has to follow at
    // once through its listener. It would stay as it was if the load had not attached the listener
    // again.
    setRoutes ("8192", "0");
    EXPECT_TRUE (cellOn (MixerInput::Mic, MixerOutput::Stream));
    EXPECT_FALSE (cellOn (MixerInput::Music, MixerOutput::LineOut));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, ScreenshotsOfBothModelsInBothColours)
{
    // One picture set: model, serial number, file name and the element to select. The part of the
    // name after the underscore is also the colour expected for the serial.
    struct Variant
    {
        int model;
        const char* serial;
        const char* name;
        const char* selected;
    };
    const Variant variants[] = {
        { RavixSimModelFull, "S1BBC0815", "full_black", "FaderStrip1" },
        { RavixSimModelFull, "S1AAC042", "full_white", "fxSelectionDummyComponent" },
        { RavixSimModelMini, "S1BBC0815", "mini_black", "FaderStrip1" },
        { RavixSimModelMini, "S1AAC042", "mini_white", "swearSelectionDummyComponent" },
    };
    for (const auto& v : variants)
    {
        // A variant starts from a fresh simulator and registers the driver again, since SetUp did
        // this for the first one alone.
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        device = RavixSim_plug (v.model);
        RavixSim_setSerial (device, v.serial);
        MainWindow window ("Ravix App");
        window.setVisible (true);
        auto& main = window.getMainContent();
        ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); })) << v.name;
        // "full_black" gives "black", so a new variant's name has to end in the colour its serial
        // stands for.
        EXPECT_EQ (settings.getValue (SettingKeys::RavixColor),
                   juce::String (v.name).fromFirstOccurrenceOf ("_", false, false));

        for (const auto& [size, suffix] :
             { std::pair { juce::Point<int> (1152, 960), "" }, std::pair { juce::Point<int> (1600, 1100), "_large" } })
        {
            window.setSize (size.x, size.y);
            // Selection and mask are both cleared, because this picture shows the device without a
            // selection, and the second size would otherwise still carry that of the first.
            picture (window)->getSelectionContainer().selection.deselectAll();
            shown (window)->showSelectionMask ({});
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            screenshot (window, juce::String ("picture_") + v.name + suffix);

            shown (window)->selectElement (v.selected);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            // Checked before the second picture is taken, so a missing mask fails the test and is
            // not just absent from an image nobody compares.
            EXPECT_TRUE (picture (window)->getMaskComponent().getImage().isValid()) << v.name;
            screenshot (window, juce::String ("picture_") + v.name + "_selected" + suffix);
        }
        // Here the window is still open at the unplugging and is allowed to handle it before both
        // go.
        RavixSim_unplug (device);
        ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
    }
}

TEST_F (AppWithSimulatedDevice, APadOnTheDevicePlaysItsTrackOnTheSamplerOutput)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    auto root = main.getModelRoot();
    // The name shows that the engine opened the virtual device when the application connected,
    // before a pad was pressed.
    EXPECT_EQ (appWithSimulatedDeviceAudio.getHost().getOpenDeviceName(), "Sample (Ravix Virtual)");

    auto stack = root->getChildWithName ("sampleTopLeft").getChildWithName ("sampleStackA");
    ASSERT_TRUE (stack.isValid());
    // The tones differ in pitch, so the frequency heard tells which track plays. The first lasts
    // 0.6 seconds and ends during the test, the others 5 seconds, so a wrong start of one of them
    // would still sound at the last check.
    stack.setProperty ("track_0", addTone (300.0, 0.6), nullptr);
    stack.setProperty ("track_1", addTone (600.0, 5.0), nullptr);
    stack.setProperty ("track_2", addTone (1200.0, 5.0), nullptr);
    EXPECT_EQ (padText (root, "sampleTopLeft"), "Stopped");
    EXPECT_TRUE (eventually ([&] { return topLeftLight() == padStoppedLight; }));

    RavixSim_momentary (device, topLeftPadBit);
    ASSERT_TRUE (eventually ([&] { return padText (root, "sampleTopLeft") == "Playing"; }));
    EXPECT_TRUE (eventually ([&] { return topLeftLight() == padPlayingLight; }));
    EXPECT_NEAR (soundingFrequency(), 300.0, 15.0);

    // Track 0 ends by itself.
    EXPECT_TRUE (
        eventually ([&] { return padText (root, "sampleTopLeft") == "Stopped" && topLeftLight() == padStoppedLight; }));
    // The pad stops after its track and does not go on to the next: 600 hertz here would mean that
    // track_1 had started.
    EXPECT_EQ (soundingFrequency(), 0.0);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, AnUpdateServerThatNeverAnswersHoldsBackNeitherTheDeviceNorTheQuit)
{
    for (const bool minimised : { true, false })
    {
        SCOPED_TRACE (minimised ? "started minimised" : "started with its window");
        // Made before the window and destroyed after it, so the waiting request has its server
        // until the window has ended it.
        LoopbackHttpServer silent;
        silent.script ("/FirmwareAssets/RAVIX/UpdateManifest_v3.xml", { { 200, {}, {}, false, false, true } });
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, true);
        settings.setValue (SettingKeys::minimizeOnStart, minimised);
        // The updater builds its addresses from this setting, so the check goes to the local
        // server and to the path scripted above.
        settings.setValue (SettingKeys::firmwareAssetsBase,
                           juce::String (silent.baseAddress()) + "/FirmwareAssets/RAVIX/");
        device = RavixSim_plug (RavixSimModelFull);
        {
            // The block ends the window's life before the device is unplugged. Its destructor has
            // to return although the request is still open, and a hanging quit would stop the test
            // here.
            MainWindow window ("Ravix App");
            // The connected device is shown in full while its update check still waits.
            ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix connected via USB\n"; }))
                << leftStatus (window);
            ASSERT_NE (picture (window), nullptr);
            EXPECT_EQ (tabs (window).getNumTabs(), 8);
            // Shows that the check is really still waiting when the device is complete; had it
            // ended, the test would prove nothing about a silent server.
            EXPECT_TRUE (window.getMainContent().getUpdater().isCheckInProgress());
            EXPECT_TRUE (eventually ([&] { return silent.requestCount() == 1; }));
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
            // Closing the window now ends the waiting download instead of killing its thread.
        }
        RavixSim_unplug (device);
    }
}

TEST_F (AppWithSimulatedDevice, ABankSwitchReachesTheDeviceInOneFlushUnlessAProfileLoads)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    auto root = main.getModelRoot();
    auto bankB = root->getChildWithName ("sampleBankB");
    ASSERT_TRUE (bankB.isValid());
    // Bank B's colours differ from one another, so the two words checked below cannot be mixed up
    // unnoticed.
    bankB.setProperty ("sampleBankBcolour0", "FF102030", nullptr);
    bankB.setProperty ("sampleBankBcolour2", "FF405060", nullptr);
    // The track goes into bank A alone, so the pad reads "Stopped" in bank A and "Empty" in bank
    // B, and its text tells which bank is in use.
    root->getChildWithName ("sampleTopLeft")
        .getChildWithName ("sampleStackA")
        .setProperty ("track_0", addTone (300.0, 1.0), nullptr);
    ASSERT_TRUE (eventually ([&] { return topLeftLight() == padStoppedLight; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    auto context = root->getChildWithName ("selectedContext");
    // Cleared directly before the switch, after the earlier light commands are through, so the
    // counts of one belong to the switch.
    RavixSim_clearCommandLog (device);
    context.setProperty ("selectedSampleStack", "sampleStackB", nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (padText (root, "sampleTopLeft"), "Empty");
    // One command for the lights and one for the colours. A higher count would mean that the pads
    // were sent one by one.
    EXPECT_EQ (commandsOf (0x808), 1);
    EXPECT_EQ (commandsOf (0x803), 1);
    EXPECT_EQ (topLeftLight(), padEmptyLight);
    // The pads' colour words (the top left pad's pair at 110 and 111) carry the bank's colours.
    const auto colours = lastPayload (0x803, 0);
    // Word 111 takes the bytes 444 to 447, so 448 are needed before it may be read.
    ASSERT_GE (colours.size(), 112u * 4u);
    // The words lie with their lowest byte first: the bytes 30 20 10 00 make 0x102030.
    const auto word = [&colours] (size_t index) {
        return (uint32_t) colours[index * 4] | (uint32_t) colours[index * 4 + 1] << 8
               | (uint32_t) colours[index * 4 + 2] << 16 | (uint32_t) colours[index * 4 + 3] << 24;
    };
    EXPECT_EQ (word (110), 0x102030u);
    EXPECT_EQ (word (111), 0x405060u);

    // While a profile loads the switch sends nothing; the end of the load sends it.
    main.setProfileLoading (true);
    RavixSim_clearCommandLog (device);
    // The model changes at once even while the profile loads, as the pad's text shows; it is the
    // sending that waits.
    context.setProperty ("selectedSampleStack", "sampleStackA", nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (padText (root, "sampleTopLeft"), "Stopped");
    EXPECT_EQ (commandsOf (0x808) + commandsOf (0x803), 0);
    main.setProfileLoading (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (topLeftLight(), padStoppedLight);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, AReconnectionReplacesTheEngineAndThePadsStillSound)
{
    auto window = startConnected (RavixSimModelFull);
    auto& main = window->getMainContent();
    // A weak pointer, because a shared one would keep the old engine alive and the check that it
    // is gone could not succeed.
    std::weak_ptr<PlaybackEngine> oldEngine = main.getPlaybackEngine();
    ASSERT_FALSE (oldEngine.expired());
    // A reconnection loads the last profile again and re-announces every property, also those
    // the profile leaves as they are.
    struct Announcements : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
        int count = 0;
    } announcements;
    auto animation = main.getModelRoot()->getOrCreateChildWithName ("animationTree", nullptr);
    // The listener hangs on this handle and not on the shared data, so the handle has to live
    // while the announcements are counted.
    animation.addListener (&announcements);
    const auto lastProfile = UserSettings::get().getValue (SettingKeys::lastLoadedProfile);

    RavixSim_unplug (device);
    ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
    device = RavixSim_plug (RavixSimModelFull);
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    // The old engine let go of the device before the new one opened it: had it closed it
    // afterwards, the new engine would be silent.
    EXPECT_TRUE (oldEngine.expired());
    ASSERT_NE (main.getPlaybackEngine(), nullptr);
    EXPECT_EQ (appWithSimulatedDeviceAudio.getHost().getOpenDeviceName(), "Sample (Ravix Virtual)");
    // Removed before the later steps, so the count covers the reconnection, and because the
    // listener is a local object.
    animation.removeListener (&announcements);
    EXPECT_GT (announcements.count, 0);
    // The reload must not put another profile in the place of the remembered one.
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), lastProfile);

    auto root = main.getModelRoot();
    root->getChildWithName ("sampleTopRight")
        .getChildWithName ("sampleStackA")
        .setProperty ("track_0", addTone (600.0, 5.0), nullptr);
    RavixSim_momentary (device, topRightPadBit);
    ASSERT_TRUE (eventually ([&] { return padText (root, "sampleTopRight") == "Playing"; }));
    // A sound on the output shows that the new engine really owns the device; the open device's
    // name alone would not.
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, AStreamDeckKeyTurnsARouteOnTheDevice)
{
    LoopbackStreamDeckServer plugin;
    // Declared outside the inner block, so that server and command manager outlive the window
    // whose client uses them.
    juce::ApplicationCommandManager commands;
    RedirectedStreamDeckClient::address = plugin.address();
    RedirectedStreamDeckClient::commands = &commands;
    // The maker has to be in place before the window is made, since the client is created with it.
    ContentComponent::setStreamDeckServices ([] { return std::make_unique<RedirectedStreamDeckClient>(); }, {});
    {
        auto window = startConnected (RavixSimModelFull);
        auto& main = window->getMainContent();
        const auto& rightLabel = main.getStatusBar().getRightLabel();
        ASSERT_TRUE (eventually ([&] { return rightLabel.getText() == "Connected to Stream Deck\n"; }))
            << rightLabel.getText();
        // Without the application object the routing page registered no commands: the test's own
        // carry the page's names and run them on the page itself.
        auto* routingPage = dynamic_cast<MixerSettings*> (
            main.getContentComponent().getSetupArea().getEditor().getNextCommandTarget());
        ASSERT_NE (routingPage, nullptr);
        RoutingPageCommands routingCommands (*routingPage);
        // Registered before it becomes the first target, so the client finds a command by name and
        // the manager then has someone to perform it.
        commands.registerAllCommandsForTarget (&routingCommands);
        commands.setFirstCommandTarget (&routingCommands);

        const auto mixer = main.getModelRoot()->getChildWithName (Ids::mixerTree);
        // The mic's two rows (2 and 3) on the headphone columns (0 and 1) of the device's matrix.
        const auto micOnHeadphones = [this] (int32_t value) {
            // Two cells stand for the stereo route: row 2 with column 0 is 26, and row 3 with
            // column 1 is 40. Both have to be readable and equal to the value, so a route that is
            // half set does not pass.
            int32_t left = 0, right = 0;
            return RavixSim_readState (device, RavixSimStateRoutingCell, 2 * 13 + 0, &left) == 0
                   && RavixSim_readState (device, RavixSimStateRoutingCell, 3 * 13 + 1, &right) == 0 && left == value
                   && right == value;
        };
        // Builds the message a released key sends, with the routing action as its one variable
        // part. Input and output are fixed to the microphone and the headphones, which is the
        // route that micOnHeadphones reads.
        const auto keyUp = [] (const char* routingAction) {
            return std::string (
                       R"({"event":"keyUp","action":"com.ostwerk.ravix.routingtable","context":"key1","device":"dev","payload":{"settings":{"RoutingAction":")")
                   + routingAction + R"(","RoutingInput":"Mic","RoutingOutput":"Headphones"},"state":0}})";
        };

        // The route is turned off first, whatever the loaded profile says, so that turning it on
        // is a change to be seen.
        plugin.sendText (keyUp ("Turn Off"));
        ASSERT_TRUE (eventually ([&] { return ! (bool) mixer[Ids::micToHP] && micOnHeadphones (0); }));
        // Emptied after the first key, so the getSettings request found below is an answer to the
        // second one.
        plugin.clearReceived();
        plugin.sendText (keyUp ("Turn On"));
        EXPECT_TRUE (eventually ([&] { return (bool) mixer[Ids::micToHP] && micOnHeadphones (0x2000); }))
            << mixer[Ids::micToHP].toString();
        EXPECT_TRUE (eventually ([&] {
            const auto received = plugin.received();
            return std::find (received.begin(), received.end(),
                              R"({"action":"com.ostwerk.ravix.routingtable","context":"key1","event":"getSettings"})")
                   != received.end();
        }));
        screenshot (main.getStatusBar(), "status_bar_stream_deck_connected");
        // The manager outlives the block, while its target is destroyed at the end of it, so the
        // pointer is taken away first.
        commands.setFirstCommandTarget (nullptr);
    }
    // Maker and command manager are process-wide. The manager is a local object of this test, so a
    // later client must not find its address.
    ContentComponent::setStreamDeckServices ({}, {});
    RedirectedStreamDeckClient::commands = nullptr;
}
