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
#include "device/control/ControlValueChangeListener.h"
#include "device/transport/Device.h"
#include "device/control/DiceInterface.h"
#include "pages/mic/GainSetupWindow.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "system/TutorialWindow.h"
#include "system/UpdaterComponent.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <iostream>

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
const auto& appWithSimulatedDeviceEnvironment = programEnvironment<JuceTestEnvironment>();

void screenshot (juce::Component& window, const juce::String& name)
{
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), out);
    std::cout << "screenshot: " << file.getFullPathName() << std::endl;
}

class AppWithSimulatedDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        UserSettings::open();
        MainContentComponent::setAlertHandler (
            [this] (const juce::String& title, const juce::String& text) { alerts.add (title + ": " + text); });
    }

    void TearDown() override
    {
        MainContentComponent::setAlertHandler ({});
        RavixSim_reset();
        UserSettings::close();
        home.reset();
    }

    static juce::String leftStatus (MainWindow& window)
    {
        return window.getMainContent().getStatusBar().getLeftLabel().getText();
    }

    static int stateBlockReads (int device)
    {
        int reads = 0;
        for (int i = 0; i < RavixSim_commandCount (device); ++i)
        {
            uint32_t category = 0, opcode = 0;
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
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        device = RavixSim_plug (model);
        auto window = std::make_unique<MainWindow> ("Ravix App");
        auto& main = window->getMainContent();
        EXPECT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        return window;
    }

    std::unique_ptr<TemporaryHome> home;
    juce::StringArray alerts;
    int device = -1;
};
} // namespace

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (stateBlockReads (full), 0);
    RavixSim_press (full, 3);
    EXPECT_TRUE (eventually ([&] { return stateBlockReads (full) == 1; })) << stateBlockReads (full);

    // The Mini takes the full-size model's place.
    RavixSim_unplug (full);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix not connected\n"; })) << leftStatus (window);
    const int mini = RavixSim_plug (RavixSimModelMini);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini connected via USB\n"; }))
        << leftStatus (window);
    ASSERT_TRUE (eventually ([&] { return tabs (window).getNumTabs() == 6; }));
    EXPECT_EQ (tabs (window).getTabNames(), ComponentEditor::tabNamesFor (kProductIdMini));
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID), juce::String (kProductIdMini));
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID), juce::String (kProductIdMini));
    screenshot (window, "app_mini_connected");

    RavixSim_unplug (mini);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini not connected\n"; }))
        << leftStatus (window);
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID), "");
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID), juce::String (kProductIdMini));
    EXPECT_FALSE (window.getMainContent().isDeviceConnected());
    screenshot (window, "app_mini_unplugged");

    // A connection message without a product id stores empty ids and an empty status.
    window.getMainContent().actionListenerCallback ("Connected:1.2.3.4");
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "\n"; })) << leftStatus (window);
    EXPECT_EQ (settings.getValue (SettingKeys::connectedProdID, "unset"), "");
    EXPECT_EQ (settings.getValue (SettingKeys::lastConnectedProdID, "unset"), "");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, FirstConnectionRunsTheGainSetupAndTheTutorialContinuation)
{
    auto& settings = UserSettings::get();
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::AutoCheckForUpdates, false);
    const int full = RavixSim_plug (RavixSimModelFull);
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
    tutorial->getNextButton().triggerClick();

    auto& content = main.getContentComponent();
    ASSERT_TRUE (eventually ([&] { return content.getOpenDialog() != nullptr; }));
    auto* gainSetup = dynamic_cast<GainSetupWindow*> (content.getOpenDialog()->getContentComponent());
    ASSERT_NE (gainSetup, nullptr);
    EXPECT_FALSE (main.isFirstConnectPending());
    gainSetup->getOkButton().triggerClick();

    ASSERT_TRUE (eventually ([&] { return main.getOpenTutorialPage() == "TutorialContinue"; }));
    EXPECT_EQ (settings.getValue (SettingKeys::firstConnect), "0");
    main.getOpenDialog()->exitModalState (1);
    ASSERT_TRUE (eventually ([&] { return ! main.isTutorialOpen(); }));
    EXPECT_EQ (settings.getValue (SettingKeys::TutorialRan), "1");

    // The device's own answers: serial number and skin.
    EXPECT_EQ (main.getSerialNumber(), "S1AAC042");
    EXPECT_EQ (settings.getValue (SettingKeys::RavixColor), "white");
}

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

    // A fader move sets the level of the source its fader shows (the channel page publishes
    // the names of the sources; fader 1 shows the first).
    main.getControlBridge()->setFaderSourceLevelNames ({ "micLevel", "chatLevel", "musicLevel", "gameLevel" });
    RavixSim_moveFader (device, 0, 77);
    EXPECT_TRUE (eventually ([&] { return (int) tree ("mixerTree")["micLevel"] == 77; }))
        << tree ("mixerTree")["micLevel"].toString();

    // A state block the device fails to deliver is reported and changes nothing (its zeroed
    // buffer would pull the fader to 0).
    RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 5, 0x800, 0, -1);
    RavixSim_moveFader (device, 1, 10);
    ASSERT_TRUE (eventually ([&] { return alerts.size() == 1; }));
    RavixSim_clearFaults (device);
    EXPECT_TRUE (alerts[0].startsWith ("DCP Error")) << alerts[0];
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ ((int) tree ("mixerTree")["micLevel"], 77);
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
    ASSERT_TRUE (eventually ([&] { return requests["deleteSampleTracksButtonName"].toString() == "sampleTopRight"; }));
    EXPECT_EQ (requests["deleteSampleTracksBankName"].toString(), "sampleStackA");
    EXPECT_FALSE (main.getControlBridge()->isSampleClearArmed());
    EXPECT_FALSE ((bool) tree ("sampleClear")["sampleClearstate"]);

    // The mic meter: polled while a page asks for it, paused and resumed by the device poll switch.
    root->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", true, nullptr);
    RavixSim_setMeterLevel (device, 321);
    EXPECT_TRUE (eventually ([&] { return (int) tree ("setupTree")["micMeterLevel"] == 321; }));
    main.setDevicePollingEnabled (false);
    EXPECT_FALSE (main.getControlBridge()->isMeterPollRunning());
    main.setDevicePollingEnabled (true);
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, MiniFaderPositionsOfTheFirstStateBlockAreNotApplied)
{
    auto window = startConnected (RavixSimModelMini);
    auto& main = window->getMainContent();
    auto mixer = main.getModelRoot()->getChildWithName ("mixerTree");
    main.getControlBridge()->setFaderSourceLevelNames ({ "micLevel", "chatLevel", "musicLevel", "gameLevel" });
    const auto levelBefore = mixer["micLevel"];

    // The first state block after connecting a Mini reports where its faders stand, not moves.
    const int readsBefore = stateBlockReads (device);
    RavixSim_moveFader (device, 0, 50);
    ASSERT_TRUE (eventually ([&] { return stateBlockReads (device) > readsBefore; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (mixer["micLevel"], levelBefore);

    RavixSim_moveFader (device, 0, 60);
    EXPECT_TRUE (eventually ([&] { return (int) mixer["micLevel"] == 60; })) << mixer["micLevel"].toString();
}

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
    EXPECT_EQ (fpga, 0x0102u);
    EXPECT_EQ (main.getSerialNumber(), "S1BBC0815");

    // A firmware image goes into the update segment with the meter poll paused meanwhile.
    main.getModelRoot()->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", true, nullptr);
    ASSERT_TRUE (main.getControlBridge()->isMeterPollRunning());
    std::vector<uint8_t> image (70000);
    juce::Random random (99);
    for (auto& byte : image)
        byte = (uint8_t) random.nextInt (256);
    const auto imageFile = home->getFolder().getChildFile ("image.bin");
    ASSERT_TRUE (imageFile.replaceWithData (image.data(), image.size()));
    const auto crc = kelva::dice::dcp_crc32 (image.data(), (uint32_t) image.size());

    auto& updater = main.getUpdater();
    RavixSim_clearCommandLog (device);
    ASSERT_TRUE (updater.uploadFirmware (imageFile.getFullPathName(), (uint32_t) image.size(), crc));
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
    std::vector<uint8_t> written (image.size());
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
    EXPECT_FALSE (updater.uploadFirmware (imageFile.getFullPathName(), (uint32_t) image.size(), crc ^ 1u));
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0], "Firmware update: An error occurred. Could not load firmware image to the device.");
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
        EXPECT_NE (category, 4u) << "NVM opcode " << opcode;
    }
    EXPECT_TRUE (main.getControlBridge()->isMeterPollRunning());
}
