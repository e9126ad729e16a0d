// Closing the whole application the way a user does while an input strip is being dragged and
// its worker waits for the message thread. Its own program: after the application quits, the
// message loop of the process takes no more messages.
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "library/BrowserComponent.h"
#include "pages/mixer/ChannelMixer.h"
#include "pages/mixer/ChannelSettings.h"
#include "pages/mixer/SubmixSliders.h"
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

#include <vector>

namespace
{
const auto& applicationQuitEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& applicationQuitAudio = programEnvironment<VirtualSamplerAudio>();

template <typename Wanted>
Wanted* findInside (juce::Component& parent)
{
    if (auto* found = dynamic_cast<Wanted*> (&parent))
        return found;
    for (auto* child : parent.getChildren())
        if (auto* found = findInside<Wanted> (*child))
            return found;
    return nullptr;
}

// The op codes of the level commands (vendor command 0x806) the device got, in order.
std::vector<uint32_t> levelCommands (int device)
{
    std::vector<uint32_t> opcodes;
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
        if (category == 0x806)
            opcodes.push_back (opcode);
    }
    return opcodes;
}

// A press on the slider at a fraction of its height, then a move with the button still down.
void holdAndDrag (MainWindow& window, juce::Slider& slider, float from, float to)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = [&] (float fraction) {
        const auto local = juce::Point<int> (slider.getWidth() / 2, juce::roundToInt (slider.getHeight() * fraction));
        return window.getLocalPoint (&slider, local).toFloat();
    };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();
    for (const auto& [position, mods] :
         { std::pair { at (from), juce::ModifierKeys() }, std::pair { at (from), down }, std::pair { at (to), down } })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time += 20);
}
} // namespace

TEST (ApplicationQuit, ClosingDuringAStripDragEndsCleanly)
{
    TemporaryHome home;
    RavixSim_reset();
    ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    storeSettingsForAQuittingStart();
    const int device = RavixSim_plug (RavixSimModelFull);
    // Each warning, and whether the message loop had been told to stop when it came.
    juce::StringArray warnings;
    AppFolders::setWarningHandler ([&] (const juce::String& title, const juce::String&) {
        warnings.add (title + (juce::MessageManager::getInstance()->hasStopMessageBeenSent() ? " (too late)" : ""));
    });

    std::unique_ptr<RavixControlApplication> application;
    auto* window = startApplication (application, "Ravix App.exe -autoTeSt");
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));

#if ! JUCE_WINDOWS
    // The profile loaded in this run cannot be saved at quit (a folder stands where it goes):
    // the user is told while the window can still show it, and the folder stays.
    // (Wine lets the replacement through, so this runs natively only.)
    auto& browser = main.getProfileBrowser();
    const auto loaded = getProfilesFolder().getChildFile ("Loaded.ravix");
    ASSERT_TRUE (browser.saveProfile (loaded, juce::ValueTree ("ValueTreeRoot"), getAppDataFolder()));
    ASSERT_TRUE (browser.loadProfile (loaded.getFullPathName(), *browser.getModelRoot(), getAppDataFolder(), false));
    const auto blocked = getProfilesFolder().getChildFile ("Blocked.ravix");
    ASSERT_TRUE (blocked.getChildFile ("inside").createDirectory().wasOk());
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Blocked.ravix");
    UserSettings::get().setValue (SettingKeys::autoSave, true);
#endif

    auto& editor = main.getContentComponent().getSetupArea().getEditor();
    auto& tabs = editor.getTabs();
    tabs.setCurrentTabIndex (tabs.getTabNames().indexOf ("MIXER"));
    auto* page = findInside<ChannelSettings> (*window);
    ASSERT_NE (page, nullptr);
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (page->isSubmixMode());
    auto* strip = page->getChannelMixer().findStrip ("GAME");
    ASSERT_NE (strip, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    ASSERT_TRUE (strip->getSlider (1).isShowing());

    // From here on the bridge sends nothing: a level command could only come from the strip,
    // which leaves the device to the bridge.
    main.getControlBridge()->setDeviceConnected (false);
    RavixSim_clearCommandLog (device);
    std::weak_ptr<DiceInterface> deviceInterface = main.getDiceInterface();

    // The drag's job is taken by the strip's worker, which may still wait for the message thread.
    holdAndDrag (*window, strip->getSlider (1), 0.8f, 0.3f);

    // The close button as the user presses it, then what the framework does when the loop ends.
    window->closeButtonPressed();
    while (juce::MessageManager::getInstance()->runDispatchLoopUntil (20))
    {}
    application->shutdown();

    EXPECT_EQ (application->getMainWindow(), nullptr);
#if ! JUCE_WINDOWS
    EXPECT_EQ (warnings, juce::StringArray ("Failed to Save Profile"));
    EXPECT_TRUE (blocked.getChildFile ("inside").isDirectory());
#endif
    AppFolders::setWarningHandler ({});
    EXPECT_TRUE (levelCommands (device).empty());
    EXPECT_TRUE (deviceInterface.expired());
    application.reset();
    RavixSim_reset();
}
