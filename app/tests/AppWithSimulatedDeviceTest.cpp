#include "ComponentEditor.h"
#include "ContentComponent.h"
#include "MainContentComponent.h"
#include "MainWindow.h"
#include "RavixTabbedComponent.h"
#include "SetupComponent.h"
#include "StatusBar.h"
#include "UserSettings.h"

#include "StandaloneWindowing.h"
#include "TemporaryHome.h"

#include <BusConfig.h>
#include <GainSetupWindow.h>
#include <RavixSimControl.h>
#include <SimulatedDriverSetup.h>
#include <TutorialWindow.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment());

bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

juce::File outputFolder()
{
    const char* dir = std::getenv ("RAVIX_TEST_OUTPUT_DIR");
    return dir != nullptr ? juce::File (dir) : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ravix-test-output");
}

void screenshot (juce::Component& window, const juce::String& name)
{
    const auto file = outputFolder().getChildFile (name + ".png");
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
        MainContentComponent::setAlertHandler ([this] (const juce::String& title, const juce::String& text) {
            alerts.add (title + ": " + text);
        });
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

    std::unique_ptr<TemporaryHome> home;
    juce::StringArray alerts;
};
} // namespace

TEST_F (AppWithSimulatedDevice, ConnectionChangesStatusTabsAndSettings)
{
    auto& settings = UserSettings::get();
    settings.setValue ("AnalyticsAsked", "1");
    settings.setValue ("TutorialRan", "1");
    settings.setValue ("firstConnect", false);
    settings.setValue ("AutoCheckForUpdates", false);
    const int full = RavixSim_plug (RavixSimModelFull);
    ASSERT_GE (full, 0);

    MainWindow window ("Ravix App");
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix connected via USB\n"; })) << leftStatus (window);
    EXPECT_EQ (tabs (window).getNumTabs(), 8);
    EXPECT_TRUE (window.getMainContent().isDeviceConnected());
    EXPECT_EQ (settings.getValue ("connectedProdID"), juce::String (kProductIdFull));
    EXPECT_EQ (window.getMainContent().getModelRoot()->getChildWithName ("AppTree")["ConnectedDeviceID"], juce::var (kProductIdFull));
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
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini connected via USB\n"; })) << leftStatus (window);
    ASSERT_TRUE (eventually ([&] { return tabs (window).getNumTabs() == 6; }));
    EXPECT_EQ (tabs (window).getTabNames(), ComponentEditor::tabNamesFor (kProductIdMini));
    EXPECT_EQ (settings.getValue ("connectedProdID"), juce::String (kProductIdMini));
    EXPECT_EQ (settings.getValue ("lastConnectedProdID"), juce::String (kProductIdMini));
    screenshot (window, "app_mini_connected");

    RavixSim_unplug (mini);
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "Ravix Mini not connected\n"; })) << leftStatus (window);
    EXPECT_EQ (settings.getValue ("connectedProdID"), "");
    EXPECT_EQ (settings.getValue ("lastConnectedProdID"), juce::String (kProductIdMini));
    EXPECT_FALSE (window.getMainContent().isDeviceConnected());
    screenshot (window, "app_mini_unplugged");

    // A connection message without a product id stores empty ids and an empty status.
    window.getMainContent().actionListenerCallback ("Connected:1.2.3.4");
    ASSERT_TRUE (eventually ([&] { return leftStatus (window) == "\n"; })) << leftStatus (window);
    EXPECT_EQ (settings.getValue ("connectedProdID", "unset"), "");
    EXPECT_EQ (settings.getValue ("lastConnectedProdID", "unset"), "");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (AppWithSimulatedDevice, FirstConnectionRunsTheGainSetupAndTheTutorialContinuation)
{
    auto& settings = UserSettings::get();
    settings.setValue ("AnalyticsAsked", "1");
    settings.setValue ("AutoCheckForUpdates", false);
    const int full = RavixSim_plug (RavixSimModelFull);
    RavixSim_setSerial (full, "S1AAC042");

    MainWindow window ("Ravix App");
    auto& main = window.getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));

    // The welcome was open when the device came, so the gain set-up waited for it.
    auto* tutorial = main.getOpenDialog() != nullptr ? dynamic_cast<TutorialWindow*> (main.getOpenDialog()->getContentComponent()) : nullptr;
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
    EXPECT_EQ (settings.getValue ("firstConnect"), "0");
    main.getOpenDialog()->exitModalState (1);
    ASSERT_TRUE (eventually ([&] { return ! main.isTutorialOpen(); }));
    EXPECT_EQ (settings.getValue ("TutorialRan"), "1");

    // The device's own answers: serial number and skin.
    EXPECT_EQ (main.getSerialNumber(), "S1AAC042");
    EXPECT_EQ (settings.getValue ("RavixColor"), "white");
}
