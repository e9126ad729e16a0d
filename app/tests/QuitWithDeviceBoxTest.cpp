// Quitting while the device's message box is open: the box that says a profile's levels found the
// device unplugged, opened once the load has returned. Its own program: after the application
// quits, the message loop of the process takes no more messages.
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/BrowserComponent.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include "QuittingApplication.h"
#include "StandaloneWindowing.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

namespace
{
const auto& quitWithDeviceBoxEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& quitWithDeviceBoxAudio = programEnvironment<VirtualSamplerAudio>();

// Presses the close button once a modal box is up, as a user does who gives up on it.
struct CloseWhileABoxIsOpen : juce::Timer
{
    explicit CloseWhileABoxIsOpen (MainWindow& w) : window (w) { startTimer (50); }
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (modal == nullptr)
            return;
        boxTitle = modal->getName();
        stopTimer();
        window.closeButtonPressed();
    }
    MainWindow& window;
    juce::String boxTitle;
};
} // namespace

TEST (QuitWithDeviceBox, QuittingWhileTheUnplugBoxIsOpenEndsCleanly)
{
    TemporaryHome home;
    RavixSim_reset();
    ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    storeSettingsForAQuittingStart (true);
    const int device = RavixSim_plug (RavixSimModelFull);

    std::unique_ptr<RavixControlApplication> application;
    auto* window = startApplication (application, "Ravix App.exe -autoTeSt");
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));

    auto& browser = main.getProfileBrowser();
    const auto profile = getProfilesFolder().getChildFile ("Loaded.ravix");
    ASSERT_TRUE (browser.saveProfile (profile, *browser.getModelRoot(), getAppDataFolder()));

    // The first level command of the load finds the cable pulled; the box that says so is the
    // framework's own, modal, and the user closes the application while it is open. The quit
    // saves the loaded profile from inside the box's loop.
    RavixSim_injectFault (device, RavixSimFaultRemovalDuringCommand, 0, 0x806, 0, 1);
    CloseWhileABoxIsOpen closer (*window);
    browser.loadProfile (profile.getFullPathName(), *browser.getModelRoot(), getAppDataFolder(), true);
    const auto savedAt = profile.getLastModificationTime();
    EXPECT_TRUE (eventually ([&] { return closer.boxTitle.isNotEmpty(); }));
    EXPECT_EQ (closer.boxTitle, "Device Disconnected");

    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
    while (juce::MessageManager::getInstance()->runDispatchLoopUntil (20)
           && juce::Time::getMillisecondCounter() < giveUp)
    {}
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    application->shutdown();
    EXPECT_EQ (application->getMainWindow(), nullptr);
    EXPECT_TRUE (juce::ZipFile (profile).getEntry ("profile.xml") != nullptr);
    EXPECT_GE (profile.getLastModificationTime(), savedAt);
    application.reset();
    RavixSim_reset();
}
