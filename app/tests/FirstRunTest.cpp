/*
 * Runs the main content and the main window without a driver and checks the first-run dialogs, the
 * analytics consent, the close button, the tray icon and the services offered to child components.
 * The fixture opens settings in a temporary home, installs a device factory that finds no driver,
 * collects alerts in a list and points analytics at a loopback server. Settings that steer the
 * start are written before the component is constructed, because construction opens the dialogs
 * and starts analytics. The tests then answer dialogs by button or exit code and let posted
 * messages run before they read settings, destinations or received events.
 */
#include "app/MainContentComponent.h"
#include "device/control/ControlValueChangeListener.h"
#include "app/MainWindow.h"
#include "app/RAVIXTrayIconComponent.h"
#include "app/StatusBar.h"
#include "core/UserSettings.h"

#include "NoRegisteredDriver.h"
#include "StandaloneWindowing.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"

#include "system/AnalyticsComponent.h"
#include "system/AnalyticsEventFile.h"
#include "testing/LoopbackHttpServer.h"
#include "system/AnalyticsOptInWindow.h"
#include "device/control/DiceInterface.h"
#include "system/TutorialWindow.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

namespace
{
const auto& firstRunEnvironment = programEnvironment<JuceTestEnvironment>();
// Engines of this program open the virtual audio device, never one of the system.
const auto& firstRunAudio = programEnvironment<VirtualSamplerAudio>();

// Null means either that no dialog is open or that the open one holds a different panel, so the
// result also tells which window is showing.
template <typename Panel>
Panel* openPanel (MainContentComponent& main)
{
    auto* dialog = main.getOpenDialog();
    return dialog != nullptr ? dynamic_cast<Panel*> (dialog->getContentComponent()) : nullptr;
}

// The application's events as the analytics receiver got them, in order.
juce::StringArray receivedEvents (const LoopbackHttpServer& receiver)
{
    juce::StringArray names;
    // A request body can carry several events, one on a line. The action is the text between
    // "&ea=" and the next "&": "x=1&ea=appStarted&y=2" gives "appStarted", listed as "startup". A
    // line without "&ea=" still adds an entry, with an empty name.
    for (const auto& request : receiver.requests())
        for (const auto& line : juce::StringArray::fromTokens (juce::String (request.body), "\n", {}))
        {
            const auto action =
                line.fromFirstOccurrenceOf ("&ea=", false, false).upToFirstOccurrenceOf ("&", false, false);
            names.add (action == "appStarted" ? "startup" : action == "appStopped" ? "shutdown" : action);
        }
    return names;
}

// The analytics object is a singleton of the process, so this count shows whether analytics run: 0
// when stopped, 1 when started once.
int countDestinations()
{
    return juce::Analytics::getInstance()->getDestinations().size();
}

// Without a driver: the start reports it, and the first-run chain runs without a device.
class FirstRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home comes before UserSettings::open, so that the settings are opened inside it.
        // TearDown goes the other way and closes the settings before the home is removed.
        home = std::make_unique<TemporaryHome>();
        // The start looks for the driver without finding it, whatever the machine holds.
        MainContentComponent::setDeviceInterfaceFactory ([] {
            // Active until the lambda returns, which covers the construction of the DiceInterface
            // in the return statement.
            NoRegisteredDriver noDriver;
            EXPECT_TRUE (noDriver.isActive());
            return std::make_shared<DiceInterface>();
        });
        UserSettings::open();
        receiver.script ("/batch", { {} });
        UserSettings::get().setValue (SettingKeys::analyticsEndpoint, juce::String (receiver.baseAddress()));
        // The handler is static and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        MainContentComponent::setAlertHandler (
            [this] (const juce::String& title, const juce::String& text) { alerts.add (title + ": " + text); });
    }

    void TearDown() override
    {
        MainContentComponent::setAlertHandler ({});
        UserSettings::close();
        MainContentComponent::setDeviceInterfaceFactory ({});
        home.reset();
    }

    // Waits for a minimum, not an exact number. Callers compare the whole list afterwards, which
    // catches surplus events and a wrong order.
    bool receivedAtLeast (int count)
    {
        return eventually ([this, count] { return receivedEvents (receiver).size() >= count; },
                           std::chrono::seconds (10));
    }

    // A pointer, so that TearDown can end the home's life at a chosen point, after the settings
    // are closed.
    std::unique_ptr<TemporaryHome> home;
    LoopbackHttpServer receiver;
    juce::StringArray alerts;
};
} // namespace

TEST_F (FirstRunTest, OptInOnceThenTutorialAndAnalyticsOnlyAfterOptIn)
{
    {
        MainContentComponent main;
        // The alert is raised while the constructor runs, which is why the handler is installed in
        // SetUp.
        ASSERT_EQ (alerts.size(), 1);
        EXPECT_TRUE (alerts[0].contains ("Driver error: ")) << alerts[0];
        EXPECT_TRUE (alerts[0].endsWith ("Check the driver configuration or device connections."));

        auto* optIn = openPanel<AnalyticsOptInWindow> (main);
        ASSERT_NE (optIn, nullptr);
        EXPECT_TRUE (main.isAnalyticsDialogOpen());
        // The question counts as asked once the window is shown, not when it is answered.
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::AnalyticsAsked), "1");
        // Nothing is recorded, let alone sent, before the answer.
        EXPECT_EQ (juce::Analytics::getInstance()->getDestinations().size(), 0);

        // triggerClick posts a message instead of acting at once, so settle has to run before the
        // effect can be read.
        optIn->getParticipateToggle().triggerClick();
        settle();
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::AnalyticsParticipate), "1");
        optIn->getOkButton().triggerClick();
        settle();

        EXPECT_FALSE (main.isAnalyticsDialogOpen());
        EXPECT_EQ (countDestinations(), 1);
        ASSERT_TRUE (receivedAtLeast (1));
        EXPECT_EQ (receivedEvents (receiver), juce::StringArray ({ "startup" }));
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::UUID).length(), 32);

        auto* tutorial = openPanel<TutorialWindow> (main);
        ASSERT_NE (tutorial, nullptr);
        EXPECT_EQ (tutorial->getPage(), "WelcomeNotConnected");
        // Closing the tutorial's window answers 0.
        main.getOpenDialog()->exitModalState (0);
        settle();
        EXPECT_EQ (main.getOpenDialog(), nullptr);
        EXPECT_FALSE (main.isTutorialOpen());
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::TutorialRan), "1");
    }
    // Destroying the component removes its destination from the shared analytics object; otherwise
    // the second start would bring the count to 2.
    EXPECT_EQ (juce::Analytics::getInstance()->getDestinations().size(), 0);

    // The next start asks nothing and starts analytics at once; the shutdown went before it,
    // at the end of the run or from the saved file at this start.
    MainContentComponent again;
    // AnalyticsAsked and TutorialRan were both stored as "1" by the first run, so neither window
    // opens now.
    EXPECT_EQ (again.getOpenDialog(), nullptr);
    EXPECT_EQ (countDestinations(), 1);
    ASSERT_TRUE (receivedAtLeast (3));
    EXPECT_EQ (receivedEvents (receiver), juce::StringArray ({ "startup", "shutdown", "startup" }));
}

TEST_F (FirstRunTest, DeclinedOptInStartsNothingAndTheContinuationEndsTheTutorial)
{
    MainContentComponent main;
    auto* optIn = openPanel<AnalyticsOptInWindow> (main);
    ASSERT_NE (optIn, nullptr);
    // The participation toggle is left untouched, so OK confirms a refusal.
    optIn->getOkButton().triggerClick();
    settle();
    EXPECT_EQ (juce::Analytics::getInstance()->getDestinations().size(), 0);

    // The click and the opening are posted messages; under Wine the pages' start-up work may come first.
    ASSERT_TRUE (eventually ([&] { return openPanel<TutorialWindow> (main) != nullptr; }));
    auto* tutorial = openPanel<TutorialWindow> (main);
    // Without a device NEXT on the welcome screen goes nowhere.
    tutorial->getNextButton().triggerClick();
    settle();
    ASSERT_EQ (openPanel<TutorialWindow> (main), tutorial);
    // The welcome screen has index -1, so an unchanged index shows that NEXT did not move on.
    EXPECT_EQ (tutorial->getPageIndex(), -1);
    // A confirmed welcome without a device leaves the gain set-up for the first connection.
    main.getOpenDialog()->exitModalState (1);
    settle();
    EXPECT_TRUE (main.isFirstConnectPending());
    // Exit code 1 leaves the tutorial unfinished, whereas code 0 marks it as run. The default "0"
    // lets a missing key pass as well as a stored "0".
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::TutorialRan, "0"), "0");

    main.showTutorialContinue();
    // The pointer is fetched again because the earlier dialog was closed and its panel must not be
    // used any more.
    tutorial = openPanel<TutorialWindow> (main);
    ASSERT_NE (tutorial, nullptr);
    EXPECT_EQ (tutorial->getPage(), "TutorialContinue");
    EXPECT_TRUE (main.isTutorialOpen());
    // The pages in order; NEXT on the last one ends the tutorial.
    for (const juce::String header :
         { "THE RAVIX APP", "THE BROWSER PANEL", "THE DEVICE VIEW PANEL", "THE CONFIGURATION PANEL", "START PLAYING!" })
    {
        // The first click leads from TutorialContinue to "THE RAVIX APP", the fifth to "START
        // PLAYING!". The tutorial counts as run after the sixth click, below the loop.
        tutorial->getNextButton().triggerClick();
        settle();
        EXPECT_EQ (tutorial->getHeader().getText(), header);
    }
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::TutorialRan, "0"), "0");
    tutorial->getNextButton().triggerClick();
    settle();
    EXPECT_FALSE (main.isTutorialOpen());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::TutorialRan), "1");

    // The device reads send nothing without a device.
    uint32_t major = 9, minor = 9, patch = 9, build = 9, fpga = 9;
    main.getFirmwareVersion (major, minor, patch, build);
    main.getFpgaVersion (fpga);
    EXPECT_EQ (major + minor + patch + build + fpga, 0u);
    EXPECT_EQ (main.getSerialNumber(), "");
}

TEST_F (FirstRunTest, AcceptingTheOptInAgainWhileAnalyticsRunAddsNoSecondDestination)
{
    // These three values describe a user who has already agreed and seen the tutorial, so
    // analytics start with the component and no dialog opens.
    UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");
    UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    UserSettings::get().setValue (SettingKeys::AnalyticsParticipate, "1");
    MainContentComponent main;
    EXPECT_EQ (countDestinations(), 1);

    // The SYSTEM page's way in.
    main.showAnalyticsOptIn (true);
    auto* optIn = openPanel<AnalyticsOptInWindow> (main);
    ASSERT_NE (optIn, nullptr);
    EXPECT_TRUE (optIn->getParticipateToggle().getToggleState());
    optIn->getOkButton().triggerClick();
    EXPECT_TRUE (eventually ([&] { return main.getOpenDialog() == nullptr; }));
    EXPECT_EQ (countDestinations(), 1);

    ASSERT_TRUE (receivedAtLeast (1));
    // An unwanted second "startup" would arrive late, so the test allows time for it before
    // comparing the list.
    settle (1500);
    EXPECT_EQ (receivedEvents (receiver), juce::StringArray ({ "startup" }));
}

TEST_F (FirstRunTest, SwitchingParticipationOffStopsEverythingAtOnce)
{
    UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");
    UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    UserSettings::get().setValue (SettingKeys::AnalyticsParticipate, "1");
    MainContentComponent main;
    ASSERT_TRUE (receivedAtLeast (1));
    const auto savedEvents = AnalyticsEventFile::defaultLocation();
    // Puts a saved event on disk, so that its removal can be seen when participation ends.
    ASSERT_TRUE (AnalyticsEventFile::save (savedEvents, { { "left over", 0, 1u, {}, "U", {} } }));

    main.showAnalyticsOptIn (true);
    auto* optIn = openPanel<AnalyticsOptInWindow> (main);
    ASSERT_NE (optIn, nullptr);
    optIn->getParticipateToggle().triggerClick();
    settle();
    // The refusal is stored by the toggle itself. The window is then closed by its title bar
    // button, without OK, and the refusal still holds.
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::AnalyticsParticipate), "0");
    main.getOpenDialog()->closeButtonPressed();
    settle();

    EXPECT_EQ (main.getOpenDialog(), nullptr);
    EXPECT_EQ (countDestinations(), 0);
    EXPECT_FALSE (savedEvents.exists());
    // The earlier startup has been received already, so a higher count after the wait could come
    // from the event logged next.
    const auto requestsBefore = receiver.requestCount();
    juce::Analytics::getInstance()->logEvent ("Number of Profiles", {});
    settle (1500);
    EXPECT_EQ (receiver.requestCount(), requestsBefore);
}

// The dialog's exit codes carry the choice: 1 is Cancel and 3 is Minimize. What closeButtonPressed
// does next depends on the stored exitBehaviour, so the steps build on each other and their order
// matters.
TEST_F (FirstRunTest, CloseButtonFollowsTheExitSetting)
{
    UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");
    UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    MainWindow window ("Ravix App");
    settle();
    ASSERT_TRUE (window.isVisible());
    EXPECT_EQ (window.getCloseDialog(), nullptr);

    // first_time: asks; Cancel changes nothing, Minimize hides and is remembered.
    window.closeButtonPressed();
    ASSERT_NE (window.getCloseDialog(), nullptr);
    EXPECT_EQ (window.getCloseDialog()->getName(), "Close App");
    window.getCloseDialog()->exitModalState (1);
    settle();
    EXPECT_EQ (window.getCloseDialog(), nullptr);
    EXPECT_TRUE (window.isVisible());
    // No stored key means that the next close asks again, which the following step relies on.
    EXPECT_FALSE (UserSettings::get().containsKey (SettingKeys::exitBehaviour));

    window.closeButtonPressed();
    window.getCloseDialog()->exitModalState (3);
    settle();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::exitBehaviour), "Minimize");

    // "Minimize" now hides without asking; an unknown value does nothing.
    window.setVisible (true);
    window.closeButtonPressed();
    EXPECT_EQ (window.getCloseDialog(), nullptr);
    EXPECT_FALSE (window.isVisible());

    window.setVisible (true);
    // With a value that is neither "Minimize" nor "show" the window stays visible and no dialog
    // opens.
    UserSettings::get().setValue (SettingKeys::exitBehaviour, "later");
    window.closeButtonPressed();
    EXPECT_EQ (window.getCloseDialog(), nullptr);
    EXPECT_TRUE (window.isVisible());

    // "show" asks every time and remembers nothing.
    UserSettings::get().setValue (SettingKeys::exitBehaviour, "show");
    window.closeButtonPressed();
    // The same answer as before hides the window again, but "show" stays stored where the
    // first-time choice was replaced by "Minimize".
    window.getCloseDialog()->exitModalState (3);
    settle();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::exitBehaviour), "show");
}

TEST_F (FirstRunTest, TrayIconBringsTheWindowBackAndMaximiseInsetsTheContent)
{
    UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");
    UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    MainWindow window ("Ravix App");
    settle();
    auto* tray = window.getTrayIcon();
    ASSERT_NE (tray, nullptr);

    // An empty stored position leaves the window where it is.
    window.setBounds (40, 50, 900, 700);
    window.setVisible (false);
    tray->restoreWindowFromSettings();
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (40, 50, 900, 700));

    window.setVisible (false);
    tray->handleMenuChoice (RAVIXTrayIconComponent::resetWindow);
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getWidth(), 1152);
    EXPECT_EQ (window.getHeight(), 770);
    // A JUCE popup menu reports 0 when it is dismissed without a choice; the window must stay as
    // it is.
    tray->handleMenuChoice (0);
    EXPECT_TRUE (window.isVisible());

    window.setFullScreen (true);
    settle();
    // Whether full screen is granted depends on the platform's window manager, so the maximised
    // layout is checked just when it took effect.
    if (window.isFullScreen())
    {
        EXPECT_EQ (window.getTitleBarHeight(), 45);
        auto& main = window.getMainContent();
        // Maximised, the content starts 7 pixels in and the status bar ends 7 pixels above the
        // bottom. The title bar grows from 39 to 45 pixels. Leaving full screen has to undo both.
        EXPECT_EQ (main.getContentComponent().getX(), 7);
        EXPECT_EQ (main.getStatusBar().getBottom(), main.getHeight() - 7);
    }
    window.setFullScreen (false);
    settle();
    EXPECT_EQ (window.getTitleBarHeight(), 39);
    EXPECT_EQ (window.getMainContent().getContentComponent().getX(), 0);
}

TEST_F (FirstRunTest, ComponentsInsideTheMainContentFindItsServices)
{
    MainContentComponent main;
    juce::Component page, loose;
    main.getContentComponent().addAndMakeVisible (page);

    // The lookup goes by the component's place in the tree: page sits below the main content,
    // while loose has no parent and gets null.
    EXPECT_EQ (MainContentServices::findFor (page), &main);
    EXPECT_EQ (MainContentServices::findFor (loose), nullptr);

    // The device, the bridge and the engine are shared: a holder keeps them past a reconnection.
    auto* services = MainContentServices::findFor (page);
    ASSERT_NE (services->getControlBridge(), nullptr);
    ASSERT_NE (services->getPlaybackEngine(), nullptr);
    EXPECT_EQ (services->getTutorialOwner(), &main);

    // The switch is set through the services and read back from the bridge as well, which shows
    // that both act on the same state.
    services->setSendingSwitch (false);
    EXPECT_FALSE (services->isSendingSwitchOn());
    EXPECT_FALSE (main.getControlBridge()->isSendingEnabled());
    services->setSendingSwitch (true);
    services->setProfileLoading (true);
    EXPECT_TRUE (services->isProfileLoading());
    services->setProfileLoading (false);
    EXPECT_FALSE (main.getControlBridge()->isProfileLoading());

    // A profile load holds sending off: a page's release during the load leaves it off, and the
    // end of the load lets it go.
    services->setSendingSwitch (false);
    // Two conditions decide: sending is enabled when the switch is on and no load is running. Here
    // the switch goes off, a load starts, and the switch goes on again; sending stays off until
    // the load ends, and then starts without another call.
    services->setProfileLoading (true);
    services->setSendingSwitch (true);
    EXPECT_FALSE (main.getControlBridge()->isSendingEnabled());
    services->setProfileLoading (false);
    EXPECT_TRUE (main.getControlBridge()->isSendingEnabled());
    // The page is a local object that its parent does not own, so it is taken out before both go
    // out of scope.
    main.getContentComponent().removeChildComponent (&page);
}
