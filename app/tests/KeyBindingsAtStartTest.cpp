// The key bindings file at a start of the real application with the simulated device: the
// profile commands come after the file was read. Its own program: one application object per
// process.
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
#include "pages/mixer/MixerSettings.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "system/GlobalSettings.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include "ProfileCommands.h"
#include "QuittingApplication.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace
{
// Bound at namespace scope, so both program environments are set up before main runs and no test
// has to create them.
const auto& keyBindingsEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& keyBindingsAudio = programEnvironment<VirtualSamplerAudio>();

// Searches depth first: a child is checked, then its whole subtree, before its next sibling. The
// parent itself is never tested, and nullptr means that nothing below it has the type.
template <typename Type>
Type* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findDescendant<Type> (*child))
            return found;
    }
    return nullptr;
}
} // namespace

TEST (KeyBindingsAtStart, ProfileBindingsWrittenAtOneCloseWorkAtTheNextStartAndStay)
{
    // Comes before everything that reads or writes settings, so the stored profiles and the key
    // bindings file belong to this test alone.
    TemporaryHome home;
    RavixSim_reset();
    ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    storeSettingsWithTheBuiltInProfiles();
    RavixSim_plug (RavixSimModelFull);

    // As a close of Global Settings wrote them: two profiles (listed fourth and fifth) and a route.
    const juce::KeyPress ctrl1 ('1', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress ctrl4 ('4', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress ctrl5 ('5', juce::ModifierKeys::ctrlModifier, 0);
    const auto routeCommand = MixerSettings::firstCommandId;
    // The layout is that of JUCE's key mapping set: one MAPPING element per key, with the command
    // id as hexadecimal text, so id 4 is stored as "4".
    juce::XmlElement stored ("KEYMAPPINGS");
    stored.setAttribute ("basedOnDefaults", true);
    for (const auto& [id, description, key] :
         { std::make_tuple (4, "Select profile", ctrl4), std::make_tuple (5, "Select profile", ctrl5),
           std::make_tuple (routeCommand, "Alter Routing Table", ctrl1) })
    {
        auto* mapping = stored.createNewChildElement ("MAPPING");
        mapping->setAttribute ("commandId", juce::String::toHexString (id));
        mapping->setAttribute ("description", description);
        mapping->setAttribute ("key", key.getTextDescription());
    }
    // The file has to be complete before startApplication, because the start is what reads it.
    const auto file = AppFolders::getAppDataLocation().getChildFile ("keyBinds.xml");
    ASSERT_TRUE (stored.writeTo (file));

    std::unique_ptr<RavixControlApplication> application;
    auto* window = startApplication (application, "Ravix App.exe");
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
    auto& commands = *RavixControlApplication::getCommandManager();
    // Profile commands appear some time after the device connects, and profileCommand gives 0
    // until then. The two ids checked next must equal the 4 and 5 written above, or the stored
    // keys would belong to other commands.
    ASSERT_TRUE (eventually ([&] { return profileCommand (commands, "Sleep") != 0; }));
    ASSERT_EQ (profileCommand (commands, "Default"), 4);
    ASSERT_EQ (profileCommand (commands, "Sleep"), 5);

    auto& settings = UserSettings::get();
    // Sleep goes first so that the later Default has to change the stored name. Starting with
    // Default could pass without its key doing anything if that profile was already loaded.
    for (const auto& [key, profile] :
         { std::make_pair (ctrl5, "Sleep.ravix"), std::make_pair (ctrl4, "Default.ravix") })
    {
        SCOPED_TRACE (profile);
        EXPECT_TRUE (eventually ([&] {
            // The key is pressed again on each poll, which does no harm because selecting the same
            // profile twice ends in the same state. The 50 ms of dispatching lets the command run
            // before the setting is read.
            window->getPeer()->handleKeyPress (key);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            return settings.getValue (SettingKeys::lastLoadedProfile) == profile;
        }));
    }
    EXPECT_EQ (commands.getKeyMappings()->findCommandForKeyPress (ctrl1), routeCommand);

    // A close of Global Settings writes every binding back.
    auto& editor = main.getContentComponent().getSetupArea().getEditor();
    editor.getTabs().setCurrentTabIndex (editor.getTabs().getTabNames().indexOf ("SYSTEM"));
    // The page is looked up only after its tab was selected, by type, since the editor is searched
    // as a plain component tree.
    auto* systemPage = findDescendant<GlobalSettings> (editor);
    ASSERT_NE (systemPage, nullptr);
    systemPage->getButton ("globalSettings")->triggerClick();
    juce::Component* dialog = nullptr;
    // triggerClick only posts the click, so the dialog opens later. The condition also stores the
    // pointer it waits for.
    ASSERT_TRUE (eventually ([&] { return (dialog = juce::Component::getCurrentlyModalComponent()) != nullptr; }));
    // Removed while the dialog is still open: a file found afterwards can only be one that the
    // close wrote.
    file.deleteFile();
    dialog->exitModalState (0);
    ASSERT_TRUE (eventually ([&] { return file.existsAsFile(); }));
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    juce::StringArray keys;
    for (auto* mapping : written->getChildIterator())
        keys.add (mapping->getStringAttribute ("commandId") + " " + mapping->getStringAttribute ("key"));
    // Sorting makes the comparison independent of the order in which mappings are written. The
    // expected list is not sorted, so the route's hexadecimal id has to sort before "4". Comparing
    // whole lists also catches a lost, doubled or added binding.
    keys.sort (false);
    juce::StringArray expected;
    expected.add (juce::String::toHexString (routeCommand) + " " + ctrl1.getTextDescription());
    expected.add ("4 " + ctrl4.getTextDescription());
    expected.add ("5 " + ctrl5.getTextDescription());
    EXPECT_EQ (keys, expected);

    application->shutdown();
    application.reset();
    RavixSim_reset();
}
