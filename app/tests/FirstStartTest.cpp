// The real application at a first start, with a device and no update server. Its own program:
// one application object per process.
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "system/AnalyticsOptInWindow.h"
#include "system/GainSetupWindow.h"
#include "system/TutorialWindow.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/PeerClick.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

namespace
{
const auto& firstStartEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& firstStartAudio = programEnvironment<VirtualSamplerAudio>();

template <typename Panel>
Panel* panelOf (juce::DialogWindow* dialog)
{
    return dialog != nullptr ? dynamic_cast<Panel*> (dialog->getContentComponent()) : nullptr;
}

juce::AlertWindow* modalBox()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}
} // namespace

// The first-run windows come one at a time and take the user's clicks; the update check's
// answer (a box that holds the modal state) waits until the last of them is closed.
TEST (FirstStart, TheFirstRunWindowsTakeClicksAndTheUpdateChecksAnswerWaitsForThem)
{
    TemporaryHome home;
    RavixSim_reset();
    ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    RavixSim_plug (RavixSimModelFull);
    // No update server: every request for the manifest is refused.
    LoopbackHttpServer updates, analytics;
    updates.script ("/UpdateManifest_v3.xml", { { 503, "" } });
    analytics.script ("/batch", { {} });
    UserSettings::get().setValue (SettingKeys::firmwareAssetsBase, juce::String (updates.baseAddress()));
    UserSettings::get().setValue (SettingKeys::analyticsEndpoint, juce::String (analytics.baseAddress()));
    UserSettings::close();

    auto application = std::make_unique<RavixControlApplication>();
    application->initialise ("Ravix App.exe");
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));

    // Long enough for a refused check to have shown its box.
    eventually ([&] { return updates.requestCount() > 0 && modalBox() != nullptr; }, std::chrono::seconds (3));
    EXPECT_EQ (updates.requestCount(), 0u) << "the update check did not wait for the first-run windows";

    auto* optIn = panelOf<AnalyticsOptInWindow> (main.getOpenDialog());
    ASSERT_NE (optIn, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), main.getOpenDialog());
    ASSERT_TRUE (clickThroughItsWindow (optIn->getParticipateToggle()));
    EXPECT_TRUE (optIn->getParticipateToggle().getToggleState()) << "the Analytics window took no click";
    ASSERT_TRUE (clickThroughItsWindow (optIn->getOkButton()));

    // The tutorial, then the gain set-up for the connected device, then the tutorial's rest.
    ASSERT_TRUE (eventually ([&] { return panelOf<TutorialWindow> (main.getOpenDialog()) != nullptr; }));
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::AnalyticsParticipate), "1");
    EXPECT_EQ (panelOf<TutorialWindow> (main.getOpenDialog())->getPage(), "WelcomeConnected");
    EXPECT_EQ (updates.requestCount(), 0u);
    main.getOpenDialog()->exitModalState (1);
    auto& content = main.getContentComponent();
    ASSERT_TRUE (eventually ([&] { return panelOf<GainSetupWindow> (content.getOpenDialog()) != nullptr; }));
    EXPECT_EQ (main.getOpenDialog(), nullptr) << "one first-run window at a time";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (updates.requestCount(), 0u);
    panelOf<GainSetupWindow> (content.getOpenDialog())->getOkButton().triggerClick();
    ASSERT_TRUE (eventually ([&] { return main.getOpenTutorialPage() == "TutorialContinue"; }));
    EXPECT_EQ (content.getOpenDialog(), nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (updates.requestCount(), 0u);
    main.getOpenDialog()->exitModalState (0);

    // Now the check runs (its progress window first), and its answer comes in front, where its
    // OK takes the click.
    ASSERT_TRUE (eventually ([&] { return modalBox() != nullptr && modalBox()->getName() == "Update Check Failed"; },
                             std::chrono::seconds (20)));
    EXPECT_GT (updates.requestCount(), 0u);
    auto* box = modalBox();
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            EXPECT_TRUE (clickThroughItsWindow (*button));
    EXPECT_TRUE (eventually ([] { return modalBox() == nullptr; }));

    application->shutdown();
    application.reset();
    RavixSim_reset();
}
