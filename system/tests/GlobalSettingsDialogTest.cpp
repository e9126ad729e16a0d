/*
 * Opens the global settings dialog on emptied settings and temporary folders, and checks what it
 * shows, what it stores and what it writes on closing. Messages, warnings and the folder chooser
 * go to a scripted object that fills a log owned by the fixture, while the yes/no windows are real
 * and are answered through answer(). Results are read from the user settings, the model tree under
 * root and the key bindings file. Several tests close one dialog and open another to see what
 * carries over, and many steps wait for the message loop because clicks and change messages arrive
 * later.
 */
#include "system/GlobalSettingsDialog.h"

#include "system/KeyBindingsFile.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "testing/Screenshot.h"
#include "testing/TestOutputFolder.h"
#include "testing/TextFit.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"

#include <gtest/gtest.h>

namespace
{
const auto& globalSettingsEnvironment = programEnvironment<LookTestEnvironment>();

// Answers from the test's script and keeps what was shown.
class ScriptedQuestions : public UpdateDialogs
{
public:
    // Kept outside the object that fills it, because the dialog owns that object; the log can be
    // set up before the dialog opens and still be read after it closes.
    struct Log
    {
        juce::StringArray messages;
        int okCancelAsked = 0;
        bool okCancelAnswer = true;
        juce::File chosenFolder;
        int chooserOpened = 0;
    };

    explicit ScriptedQuestions (Log& l) : log (l) {}

    void showMessage (const juce::String& title, const juce::String&) override { log.messages.add (title); }
    void showMessageAsync (const juce::String& title, const juce::String& message) override
    {
        // Title and text are joined by a bar, so one string carries both for comparison; a message
        // without text is logged as the bare title.
        log.messages.add (title + (message.isEmpty() ? "" : "|" + message));
    }
    bool askOkCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        ++log.okCancelAsked;
        return log.okCancelAnswer;
    }
    juce::File chooseDirectory (const juce::String&, const juce::File&) override
    {
        ++log.chooserOpened;
        return log.chosenFolder;
    }

private:
    Log& log;
};

struct RecordingListener : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

class GlobalSettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        auto& settings = UserSettings::get();
        // Starting from empty settings makes the dialog fall back to its defaults; the five folder
        // paths are then pointed into a temporary folder so that the tests leave the user's own
        // folders alone.
        settings.clear();
        folders = juce::File::createTempFile ("global-settings");
        // createTempFile merely picks an unused name, so the folder itself has to be made here.
        folders.createDirectory();
        settings.setValue (SettingKeys::profilePath, folders.getChildFile ("Profiles").getFullPathName());
        settings.setValue ("micProfilesPath", folders.getChildFile ("MicProfiles").getFullPathName());
        settings.setValue (SettingKeys::samplesPath, folders.getChildFile ("Samples").getFullPathName());
        settings.setValue (SettingKeys::presetPath, folders.getChildFile ("Presets").getFullPathName());
        settings.setValue (SettingKeys::iconPath, folders.getChildFile ("Icons").getFullPathName());
        // The dialog reports through these two children: browserUpdate takes the flags for the
        // browsers and mixerTree the fader lock. The tests look them up by type and would get an
        // invalid tree if they were missing.
        root.addChild (juce::ValueTree (Ids::browserUpdate), -1, nullptr);
        root.addChild (juce::ValueTree (Ids::mixerTree), -1, nullptr);
    }

    void TearDown() override
    {
        // Closing the dialog still writes, so it goes while the settings and folders are in place.
        dialog.reset();
        folders.deleteRecursively();
        UserSettings::get().clear();
        uiScale = 1.0f;
    }

    GlobalSettingsDialog& open (juce::ApplicationCommandManager* commands = nullptr)
    {
        // A dialog still open from an earlier call is destroyed after the new one has been built,
        // so tests that need the closing to happen first reset the pointer themselves.
        dialog = std::make_unique<GlobalSettingsDialog> (root, &listener, commands,
                                                         std::make_unique<ScriptedQuestions> (log));
        dialog->setSize (scaledLength (746), scaledLength (600));
        // The boxes store what they show once their change messages arrive.
        settle (50);
        return *dialog;
    }

    // Answers the open question: 1 Yes, 2 No, 0 Escape; waits until its answer was handled.
    void answer (int choice)
    {
        // The safe pointer turns null when the window is deleted, which is what the wait at the
        // end looks for. A second question may be open by then, so callers can answer twice in a
        // row.
        juce::Component::SafePointer<juce::DialogWindow> window (dialog->getConfirmationWindow());
        ASSERT_NE (window.getComponent(), nullptr);
        if (choice == 0)
            window->exitModalState (0);
        else
        {
            auto* panel = dynamic_cast<RAVIXBinaryOptionDialogWindow*> (window->getContentComponent());
            ASSERT_NE (panel, nullptr);
            // Buttons count from 0, so Yes, choice 1, is button 0 and No, choice 2, is button 1.
            panel->getOptionButton (choice - 1).triggerClick();
        }
        ASSERT_TRUE (eventually ([&] { return window == nullptr; }));
    }

    // The marker tells a key that is not stored from one stored as an empty text.
    juce::String stored (const char* key) { return UserSettings::get().getValue (key, "<absent>"); }

    // Searches the direct children of the dialog's content and gives null both for an unknown name
    // and for a component of another type.
    template <typename Type>
    Type* find (const juce::String& name)
    {
        for (auto* child : dialog->getContent().getChildren())
            if (child->getName() == name)
                return dynamic_cast<Type*> (child);
        return nullptr;
    }

    juce::File folders;
    juce::ValueTree root { "root" };
    RecordingListener listener;
    ScriptedQuestions::Log log;
    std::unique_ptr<GlobalSettingsDialog> dialog;
};

TEST_F (GlobalSettingsDialogTest, WithNothingStoredTheDefaultsShowAndTheBoxesStoreTheirChoice)
{
    auto& d = open();
    const struct
    {
        const char* key;
        bool on;
    } toggles[] = {
        { SettingKeys::minimizeOnStart, false },
        { SettingKeys::voiceChatMuteMutesMic, true },
        { SettingKeys::AutoCheckForUpdates, true },
        { SettingKeys::SnapFeature, true },
        { SettingKeys::autoSave, false },
        { SettingKeys::AutoConnectToStreamdeck, true },
        { SettingKeys::StreamdeckUsingTwoPCs, false },
    };
    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.key);
        auto* toggle = find<juce::ToggleButton> (t.key);
        ASSERT_NE (toggle, nullptr);
        EXPECT_EQ (toggle->getToggleState(), t.on);
    }
    EXPECT_EQ (find<juce::ComboBox> ("languageBox")->getText(),
               TranslationManager::getInstance()->getLanguageName ("EN"));
    EXPECT_EQ (find<juce::ComboBox> ("exitBehaviourBox")->getText(), "Ask Always");
    EXPECT_EQ (find<juce::ComboBox> ("profileOnExitBox")->getText(), "None");
    EXPECT_FALSE (find<juce::TextEditor> ("pcNameField")->isVisible());
    // With no Mini on record the fader lock toggle is not created at all, rather than hidden.
    EXPECT_EQ (find<juce::ToggleButton> (SettingKeys::MiniLockFadersToLabels), nullptr);

    // Opening alone stores the entries shown in these two boxes, "Ask Always" under the value
    // "Show", while the language code stays absent.
    EXPECT_EQ (stored (SettingKeys::exitBehaviour), "Show");
    EXPECT_EQ (stored (SettingKeys::setProfileOnShutdown), "None");
    EXPECT_EQ (stored (SettingKeys::languageCode), "<absent>");
    EXPECT_TRUE (log.messages.isEmpty());
    EXPECT_EQ (d.getFolderField (GlobalSettingsDialog::iconsRow).getText(),
               folders.getChildFile ("Icons").getFullPathName());
}

TEST_F (GlobalSettingsDialogTest, TheFullSizeDialogKeepsTheSizeItsOwnerGave)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        auto& d = open();
        EXPECT_EQ (d.getHeight(), scaledLength (600));
        EXPECT_TRUE (d.getFolderField (GlobalSettingsDialog::iconsRow).isVisible());
        writeScreenshot (d.createComponentSnapshot (d.getLocalBounds()), "system",
                         "global-settings-" + juce::String (scale) + "x");
        dialog.reset();
    }
}

TEST_F (GlobalSettingsDialogTest, StoredValuesNoEntryShowsSurviveOpeningAndClosing)
{
    UserSettings::get().setValue (SettingKeys::exitBehaviour, "first_time");
    UserSettings::get().setValue (SettingKeys::setProfileOnShutdown, "Gone.ravix");
    open();
    // A combo box reports id 0 when nothing is selected, so "first_time" shows as no choice
    // instead of being replaced by the first entry.
    EXPECT_EQ (find<juce::ComboBox> ("exitBehaviourBox")->getSelectedId(), 0);
    dialog.reset();
    settle (20);
    EXPECT_EQ (stored (SettingKeys::exitBehaviour), "first_time");
    EXPECT_EQ (stored (SettingKeys::setProfileOnShutdown), "Gone.ravix");
}

TEST_F (GlobalSettingsDialogTest, LanguageChangesStoreTheCodeAndAnnounceTheRestartOnce)
{
    UserSettings::get().setValue (SettingKeys::languageCode, "DEBUG");
    open();
    // The stored code DEBUG gives way to EN on opening, and that counts as a change, so the
    // restart message is logged once.
    EXPECT_EQ (stored (SettingKeys::languageCode), "EN");
    EXPECT_EQ (log.messages, juce::StringArray ("Language change will be applied on app restart"));

    // Choosing the stored language again says and stores nothing.
    log.messages.clear();
    auto* box = find<juce::ComboBox> ("languageBox");
    const auto id = box->getSelectedId();
    // Moves away silently first: selecting the id that is already selected sends no notification,
    // and the test would check nothing.
    box->setSelectedId (id == 1 ? 2 : 1, juce::dontSendNotification);
    box->setSelectedId (id, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingKeys::languageCode), "EN");
    EXPECT_TRUE (log.messages.isEmpty());
}

TEST_F (GlobalSettingsDialogTest, SnappingIsSwitchedOnOnlyAfterTheWarningIsConfirmed)
{
    UserSettings::get().setValue (SettingKeys::SnapFeature, false);
    open();
    auto* snap = find<juce::ToggleButton> (SettingKeys::SnapFeature);
    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "Confirm" : "Cancel");
        log.okCancelAnswer = confirm;
        // Puts the toggle back to off without a notification, so that the next line is a real
        // change to on in both passes.
        snap->setToggleState (false, juce::dontSendNotification);
        snap->setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (snap->getToggleState(), confirm);
        // The fallback is the opposite of the expected value, so the check also fails if the key
        // was not stored.
        EXPECT_EQ (UserSettings::get().getBoolValue (SettingKeys::SnapFeature, ! confirm), confirm);
    }
    EXPECT_EQ (log.okCancelAsked, 2);
    snap->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::SnapFeature, true));
    EXPECT_EQ (log.okCancelAsked, 2);
}

TEST_F (GlobalSettingsDialogTest, TheProfileBoxListsNoneAmongTheProfilesInCharacterOrder)
{
    const auto profiles = folders.getChildFile ("Profiles");
    for (auto name : { "apple.ravix", "Zed.ravix", "Alpha.ravix", "notes.txt" })
        profiles.getChildFile (name).create();
    profiles.getChildFile ("Folder.ravix").createDirectory();
    UserSettings::get().setValue (SettingKeys::setProfileOnShutdown, "Zed.ravix");
    open();
    auto* box = find<juce::ComboBox> ("profileOnExitBox");
    juce::StringArray items;
    for (int i = 0; i < box->getNumItems(); ++i)
        items.add (box->getItemText (i));
    // Sorted by character code, capitals before small letters, so apple comes after Zed, and
    // "None" is sorted in with the file names rather than put first.
    EXPECT_EQ (items, juce::StringArray ({ "Alpha.ravix", "None", "Zed.ravix", "apple.ravix" }));
    EXPECT_EQ (box->getText(), "Zed.ravix");
    // Ids follow the list from 1, so id 2 is "None".
    box->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingKeys::setProfileOnShutdown), "None");
}

TEST_F (GlobalSettingsDialogTest, StreamDeckBlockStoresTheNameOnceShowsItsRowAndOnlyAsksToReconnect)
{
    open();
    auto* twoPcs = find<juce::ToggleButton> (SettingKeys::StreamdeckUsingTwoPCs);
    auto* field = find<juce::TextEditor> ("pcNameField");
    twoPcs->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (field->isVisible());
    EXPECT_TRUE (field->isEnabled());
    EXPECT_TRUE (UserSettings::get().getBoolValue (SettingKeys::StreamdeckUsingTwoPCs, false));

    // The text is set without change messages, so storing it is left to the callbacks called next.
    field->setText ("STUDIO-PC", false);
    dialog->textEditorReturnKeyPressed (*field);
    EXPECT_EQ (stored (SettingKeys::StreamdeckSecondPCName), "STUDIO-PC");
    // Return has already committed, and the focus loss that follows it is skipped once; otherwise
    // a single Return would commit the name twice.
    field->setText ("changed after Return", false);
    dialog->textEditorFocusLost (*field);
    EXPECT_EQ (stored (SettingKeys::StreamdeckSecondPCName), "STUDIO-PC");
    // The next focus loss on its own commits again.
    dialog->textEditorFocusLost (*field);
    EXPECT_EQ (stored (SettingKeys::StreamdeckSecondPCName), "changed after Return");

    const auto before = UserSettings::get().getAllProperties().getDescription();
    find<juce::Button> ("reconnectStreamdeck")->triggerClick();
    ASSERT_TRUE (eventually ([&] { return ! listener.messages.isEmpty(); }));
    EXPECT_EQ (listener.messages, juce::StringArray ("ConnectStreamdeck"));
    EXPECT_EQ (UserSettings::get().getAllProperties().getDescription(), before);

    twoPcs->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (field->isVisible());
    EXPECT_FALSE (field->isEnabled());
}

TEST_F (GlobalSettingsDialogTest, TheMiniHidesThreeRowsAndLocksFadersInSettingsAndModel)
{
    // The last connected product picks the layout, so the Mini's dialog can be opened with no
    // device present.
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdMini);
    for (const float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        uiScale = scale;
        auto& d = open();
        EXPECT_EQ (d.getWidth(), scaledLength (746));
        // open() asked for a height of 600; without the three rows the dialog gives itself 500.
        EXPECT_EQ (d.getHeight(), scaledLength (500));
        for (int row :
             { GlobalSettingsDialog::samplesRow, GlobalSettingsDialog::presetsRow, GlobalSettingsDialog::iconsRow })
            EXPECT_FALSE (d.getFolderField (row).isVisible());
        EXPECT_TRUE (d.getFolderField (GlobalSettingsDialog::micProfilesRow).isVisible());
        writeScreenshot (d.createComponentSnapshot (d.getLocalBounds()), "system",
                         "global-settings-mini-" + juce::String (scale) + "x");
        auto* lock = find<juce::ToggleButton> (SettingKeys::MiniLockFadersToLabels);
        ASSERT_NE (lock, nullptr);
        lock->setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (UserSettings::get().getBoolValue (SettingKeys::MiniLockFadersToLabels, false));
        // Settings and model keep their values between the two passes, so the first pass is the
        // one that proves both writes.
        EXPECT_TRUE ((bool) root.getChildWithName (Ids::mixerTree)[SettingKeys::MiniLockFadersToLabels]);
        dialog.reset();
    }
}

namespace
{
// A target with one command, enough for the key mappings to have something to bind to; a null next
// target ends the search here.
struct ProfileCommand : juce::ApplicationCommandTarget
{
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (0x7001); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Load Studio", "Loads the profile", "Profile Binds", 0);
        juce::ignoreUnused (id);
    }
    bool perform (const InvocationInfo&) override { return true; }
};
} // namespace

TEST_F (GlobalSettingsDialogTest, ClosingWritesTheKeyBindingsThatTheNextStartRestores)
{
    ProfileCommand target;

    // A leftover under the temporary name is planted here, since it must be gone once the dialog
    // has closed.
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("keybindstemp.xml");
    temporary.replaceWithText ("<left/>");
    const auto file = KeyBindingsFile::location();
    file.deleteFile();

    // Without any mapping the file is still written.
    open();
    dialog.reset();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (juce::parseXML (file)->hasTagName ("KEYMAPPINGS"));
    EXPECT_EQ (juce::parseXML (file)->getNumChildElements(), 0);
    EXPECT_FALSE (temporary.exists());

    juce::ApplicationCommandManager commands;
    // The command is registered before its key is added, because the key mapping set takes keys
    // for commands the manager knows.
    commands.registerAllCommandsForTarget (&target);
    const juce::KeyPress ctrlK ('k', juce::ModifierKeys::ctrlModifier, 0);
    commands.getKeyMappings()->addKeyPress (0x7001, ctrlK);
    open (&commands);
    dialog.reset();

    juce::ApplicationCommandManager restarted;
    restarted.registerAllCommandsForTarget (&target);
    ASSERT_TRUE (restarted.getKeyMappings()->getKeyPressesAssignedToCommand (0x7001).isEmpty());
    KeyBindingsFile::restore (restarted);
    EXPECT_TRUE (restarted.getKeyMappings()->getKeyPressesAssignedToCommand (0x7001).contains (ctrlK));

    // A file of more bindings than any real one holds (quadratic work at every start before)
    // keeps the defaults.
    juce::XmlElement many ("KEYMAPPINGS");
    // Runs to maxBindings inclusive and so makes one mapping more than allowed. The key codes
    // differ from one another, so no two mappings fall together.
    for (int i = 0; i <= KeyBindingsFile::maxBindings; ++i)
    {
        auto* mapping = many.createNewChildElement ("MAPPING");
        // Command ids are written in hexadecimal without a prefix: "7001" is command 0x7001.
        mapping->setAttribute ("commandId", "7001");
        mapping->setAttribute ("key", juce::KeyPress (0x4e00 + i).getTextDescription());
    }
    ASSERT_TRUE (many.writeTo (file));
    juce::ApplicationCommandManager crowded;
    crowded.registerAllCommandsForTarget (&target);
    KeyBindingsFile::restore (crowded);
    // One binding too many rejects the file as a whole; no part of it is applied.
    EXPECT_TRUE (crowded.getKeyMappings()->getKeyPressesAssignedToCommand (0x7001).isEmpty());
}

TEST_F (GlobalSettingsDialogTest, AMappingWhoseCommandComesLaterIsAppliedThenAndNeverErased)
{
    // The profile commands are registered once the profile list has been read, after the start
    // restored the file.
    struct Commands : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (4); }
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Default", "Select profile", "Profile Binds", 0);
        }
        bool perform (const InvocationInfo&) override { return true; }
    } profiles;

    const juce::KeyPress ctrl4 ('4', juce::ModifierKeys::ctrlModifier, 0);
    juce::XmlElement stored ("KEYMAPPINGS");
    // Says that the file holds the differences from the default keys, not the complete set of
    // mappings.
    stored.setAttribute ("basedOnDefaults", true);
    auto* mapping = stored.createNewChildElement ("MAPPING");
    mapping->setAttribute ("commandId", "4");
    mapping->setAttribute ("description", "Select profile");
    mapping->setAttribute ("key", ctrl4.getTextDescription());
    const auto file = KeyBindingsFile::location();
    // Its folder is there at a real start; run alone, this case comes before anything made it.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (stored.writeTo (file));

    juce::ApplicationCommandManager commands;
    // No command is registered yet, so the mapping for command 4 cannot be bound and has to be
    // kept waiting.
    KeyBindingsFile::restore (commands);
    // Global Settings closed before the commands exist.
    open (&commands);
    dialog.reset();
    // Closing the dialog rewrites the file while the manager has no command 4; the waiting mapping
    // has to be written along with the rest or the user's key would be lost.
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    ASSERT_EQ (written->getNumChildElements(), 1) << written->toString();
    EXPECT_EQ (written->getChildElement (0)->getStringAttribute ("key"), ctrl4.getTextDescription());

    commands.registerAllCommandsForTarget (&profiles);
    // Has to come after the registration, which gives the waiting mapping a command to bind to.
    KeyBindingsFile::applyWaitingMappings (commands);
    EXPECT_EQ (commands.getKeyMappings()->findCommandForKeyPress (ctrl4), 4);
    // Now that the key is bound, it must no longer be written as waiting too, which would put two
    // elements in the file.
    open (&commands);
    dialog.reset();
    juce::ApplicationCommandManager restarted;
    restarted.registerAllCommandsForTarget (&profiles);
    KeyBindingsFile::restore (restarted);
    EXPECT_EQ (restarted.getKeyMappings()->findCommandForKeyPress (ctrl4), 4) << "written once, not twice";
    EXPECT_EQ (juce::parseXML (file)->getNumChildElements(), 1);
}

TEST_F (GlobalSettingsDialogTest, TheLargestKeyBindingsFileTheProgramWritesIsRestored)
{
    // The program binds no key of its own: it writes what it restored, which is at most this many.
    ProfileCommand target;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    // Stops at maxBindings, the largest number restore() accepts; an earlier test goes one further
    // and gets nothing.
    for (int i = 0; i < KeyBindingsFile::maxBindings; ++i)
        commands.getKeyMappings()->addKeyPress (0x7001,
                                                juce::KeyPress (0x4e00 + i, juce::ModifierKeys::ctrlModifier, 0));
    open (&commands);
    dialog.reset();

    juce::ApplicationCommandManager restarted;
    restarted.registerAllCommandsForTarget (&target);
    KeyBindingsFile::restore (restarted);
    EXPECT_EQ (restarted.getKeyMappings()->getKeyPressesAssignedToCommand (0x7001).size(),
               KeyBindingsFile::maxBindings);
}

TEST_F (GlobalSettingsDialogTest, FolderFieldsAreConfirmedCreatedStoredAndFollowedByTheBrowsers)
{
    // The values are the ones answer() takes; noQuestion is kept out of its range and is handled
    // before the call.
    enum Answer
    {
        escape = 0,
        yes = 1,
        no = 2,
        noQuestion = -1
    };
    const auto samples = folders.getChildFile ("Samples");
    const auto existing = folders.getChildFile ("Existing");
    existing.createDirectory();
    // A case gives the folder row, the text typed, the answer, whether that text ends up stored,
    // the flag expected in the browserUpdate tree and the start of the expected message. The cases
    // share the settings and run in order, so the old value is read afresh in each pass.
    const struct
    {
        const char* what;
        int row;
        juce::String text;
        int answer;
        bool storedAfter;
        const char* browserFlag;
        juce::String message;
    } cases[] = {
        { "the current path",
          GlobalSettingsDialog::samplesRow,
          samples.getFullPathName(),
          noQuestion,
          false,
          nullptr,
          {} },
        { "No", GlobalSettingsDialog::samplesRow, existing.getFullPathName(), no, false, nullptr, {} },
        { "Escape", GlobalSettingsDialog::samplesRow, existing.getFullPathName(), escape, false, nullptr, {} },
        { "Yes, existing",
          GlobalSettingsDialog::presetsRow,
          existing.getFullPathName(),
          yes,
          true,
          "updateBrowser",
          {} },
        { "Yes, missing",
          GlobalSettingsDialog::micProfilesRow,
          folders.getChildFile ("new/deeper/Mic").getFullPathName(),
          yes,
          true,
          "updateMicProfileBrowser",
          {} },
        { "Yes, empty", GlobalSettingsDialog::profilesRow, "", yes, false, nullptr, "Error creating Directory" },
        { "Yes, relative", GlobalSettingsDialog::profilesRow, "relative/folder", yes, false, nullptr,
          "Error creating Directory" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        // Messages and browser flags from the previous case are dropped, as the log and the tree
        // outlive the dialog.
        log.messages.clear();
        root.getChildWithName (Ids::browserUpdate).removeAllProperties (nullptr);
        auto& field = dialog->getFolderField (c.row);
        const auto before = field.getText();
        // Indexed by c.row, so the order has to match the row constants of the dialog.
        const char* keys[] = { SettingKeys::profilePath, "micProfilesPath", SettingKeys::samplesPath,
                               SettingKeys::presetPath, SettingKeys::iconPath };
        const auto storedBefore = stored (keys[c.row]);
        field.setText (c.text, false);
        dialog->textEditorReturnKeyPressed (field);
        if (c.answer == noQuestion)
        {
            EXPECT_EQ (dialog->getConfirmationWindow(), nullptr);
            continue;
        }
        answer (c.answer);
        // A refusal and a failed creation end alike: the setting keeps its old value and the field
        // goes back to its old text.
        EXPECT_EQ (stored (keys[c.row]), c.storedAfter ? c.text : storedBefore);
        EXPECT_EQ (field.getText(), c.storedAfter ? c.text : before);
        if (c.storedAfter)
        {
            EXPECT_TRUE (juce::File (c.text).isDirectory());
        }
        if (c.browserFlag != nullptr)
            EXPECT_EQ ((int) root.getChildWithName (Ids::browserUpdate)[c.browserFlag], 1);
        else
            EXPECT_EQ (root.getChildWithName (Ids::browserUpdate).getNumProperties(), 0);
        EXPECT_EQ (log.messages.size(), c.message.isEmpty() ? 0 : 1);
        if (c.message.isNotEmpty() && ! log.messages.isEmpty())
        {
            EXPECT_TRUE (log.messages[0].startsWith (c.message));
        }
        dialog.reset();
    }

    // A path that differs only in letter case is a different text: it is asked about.
    open();
    auto& field = dialog->getFolderField (GlobalSettingsDialog::samplesRow);
    field.setText (samples.getFullPathName().toUpperCase(), false);
    dialog->textEditorFocusLost (field);
    EXPECT_NE (dialog->getConfirmationWindow(), nullptr);
    answer (no);

    // The browse button stores at once, without a question.
    log.chosenFolder = existing;
    dialog->getBrowseButton (GlobalSettingsDialog::samplesRow).triggerClick();
    // The click is delivered through the message loop, so the test waits until the chooser has
    // been asked.
    ASSERT_TRUE (eventually ([&] { return log.chooserOpened == 1; }));
    EXPECT_EQ (stored (SettingKeys::samplesPath), existing.getFullPathName());
    EXPECT_EQ (dialog->getConfirmationWindow(), nullptr);
    EXPECT_EQ ((int) root.getChildWithName (Ids::browserUpdate)["updateBrowser"], 1);
}

TEST_F (GlobalSettingsDialogTest, ChangingTheIconsFolderOffersToMoveItsFiles)
{
    const auto icons = folders.getChildFile ("Icons");
    const auto fresh = folders.getChildFile ("Fresh");
    // Creates the parent folders too, so a name may contain subfolders. The text tells files of
    // the same name apart.
    const auto put = [] (const juce::File& folder, const char* name, const char* text = "icon") {
        folder.getChildFile (name).getParentDirectory().createDirectory();
        folder.getChildFile (name).replaceWithText (text);
    };

    // An empty old folder: no question.
    open();
    log.chosenFolder = fresh;
    dialog->getBrowseButton (GlobalSettingsDialog::iconsRow).triggerClick();
    ASSERT_TRUE (eventually ([&] { return log.chooserOpened == 1; }));
    EXPECT_EQ (dialog->getConfirmationWindow(), nullptr);
    EXPECT_EQ (stored (SettingKeys::iconPath), fresh.getFullPathName());

    // No: the files stay, the new folder is in use anyway.
    put (fresh, "a.png");
    auto& field = dialog->getFolderField (GlobalSettingsDialog::iconsRow);
    field.setText (icons.getFullPathName(), false);
    dialog->textEditorReturnKeyPressed (field);
    // Yes to the new folder opens the second question, whether to move the files, which the No
    // below then answers.
    answer (1);
    ASSERT_NE (dialog->getConfirmationWindow(), nullptr);
    answer (2);
    EXPECT_TRUE (fresh.getChildFile ("a.png").exists());
    EXPECT_EQ (stored (SettingKeys::iconPath), icons.getFullPathName());

    // Yes: files and subfolders move, an existing file is replaced, a blocked entry is named
    // and the others still move.
    put (icons, "a.png", "newer");
    // The earlier a.png, with the text "icon", is still in fresh, so the move meets a file of the
    // same name and has to replace it.
    put (icons, "sub/b.png");
    put (icons, "c.png");
    put (icons, "blocked.png");
    // Makes blocked.png a folder with a file in it at the target, which a file of that name cannot
    // replace.
    put (fresh, "blocked.png/inside.png");
    field.setText (fresh.getFullPathName(), false);
    dialog->textEditorReturnKeyPressed (field);
    answer (1);
    answer (1);
    EXPECT_EQ (fresh.getChildFile ("a.png").loadFileAsString(), "newer");
    EXPECT_TRUE (fresh.getChildFile ("c.png").exists());
    EXPECT_TRUE (fresh.getChildFile ("sub/b.png").exists());
    EXPECT_FALSE (icons.getChildFile ("a.png").exists());
    EXPECT_EQ (
        log.messages,
        juce::StringArray ("File Could Not Be Moved|The file blocked.png could not be moved. This could be because the "
                           "file is in use"));

    // The same folder chosen again: asked, and Yes moves nothing and says nothing.
    log.messages.clear();
    log.chosenFolder = fresh;
    dialog->getBrowseButton (GlobalSettingsDialog::iconsRow).triggerClick();
    // Browsing skips the question about the path, so the window that opens is the offer to move
    // the files.
    ASSERT_TRUE (eventually ([&] { return dialog->getConfirmationWindow() != nullptr; }));
    answer (1);
    EXPECT_TRUE (fresh.getChildFile ("c.png").exists());
    EXPECT_TRUE (log.messages.isEmpty());

    // A new folder inside the old one: nothing is moved into itself, its own files stay.
    const auto inside = fresh.getChildFile ("Inner");
    put (inside, "own.png");
    log.chosenFolder = inside;
    dialog->getBrowseButton (GlobalSettingsDialog::iconsRow).triggerClick();
    ASSERT_TRUE (eventually ([&] { return dialog->getConfirmationWindow() != nullptr; }));
    answer (1);
    EXPECT_TRUE (inside.getChildFile ("own.png").exists());
    EXPECT_FALSE (inside.getChildFile ("Inner").exists());
    EXPECT_TRUE (inside.getChildFile ("c.png").exists());
    EXPECT_TRUE (inside.getChildFile ("sub/b.png").exists());
    EXPECT_TRUE (log.messages.isEmpty());

    // A question still open when the dialog closes goes with it, unanswered.
    put (inside, "left.png");
    log.chosenFolder = icons;
    dialog->getBrowseButton (GlobalSettingsDialog::iconsRow).triggerClick();
    ASSERT_TRUE (eventually ([&] { return dialog->getConfirmationWindow() != nullptr; }));
    // Watches the window from outside the dialog, so that its deletion together with the dialog
    // can be seen.
    juce::Component::SafePointer<juce::DialogWindow> window (dialog->getConfirmationWindow());
    dialog.reset();
    EXPECT_EQ (window.getComponent(), nullptr);
    // Lets a callback still under way run before the check that no file was moved.
    settle (20);
    EXPECT_TRUE (inside.getChildFile ("left.png").exists());
}
} // namespace

// A path longer than its field is shown shortened, clear of the folder icon over the field's
// right end; the field still holds the whole path, and leaving it changes nothing.
TEST_F (GlobalSettingsDialogTest, ALongPathStopsBeforeTheFolderIconAndStaysWhole)
{
    const auto longFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("ravix-a-folder-name-long-enough-to-fill-the-field-"
                                               + juce::Uuid().toString())
                                .getChildFile ("and-then-some-more-of-it")
                                .getChildFile ("MicProfiles");
    ASSERT_TRUE (longFolder.createDirectory());
    UserSettings::get().setValue ("micProfilesPath", longFolder.getFullPathName());
    for (const float scale : { 1.0f, 1.6f })
    {
        SCOPED_TRACE (scale);
        uiScale = scale;
        auto& shown = open();
        auto& field = shown.getFolderField (GlobalSettingsDialog::micProfilesRow);
        auto& icon = shown.getBrowseButton (GlobalSettingsDialog::micProfilesRow);
        ASSERT_EQ (field.getText(), longFolder.getFullPathName());
        // Taken of the content, whose coordinates the field and the icon use, so their bounds can
        // serve as pixel positions.
        const auto picture = shown.getContent().createComponentSnapshot (shown.getContent().getLocalBounds());
        // No light text pixel from a little before the icon to the field's end, icon left out.
        const auto light = [&picture] (int x, int y) { return picture.getPixelAt (x, y).getBrightness() > 0.55f; };
        // Counts light pixels in the strip from just before the icon to the field's right end. Two
        // rows at top and bottom are left out to keep the field's frame from counting.
        int underIcon = 0;
        for (int y = field.getY() + 2; y < field.getBottom() - 2; ++y)
            for (int x = icon.getX() - scaledLength (4); x < field.getRight(); ++x)
                if (! icon.getBounds().contains (x, y) && light (x, y))
                    ++underIcon;
        EXPECT_EQ (underIcon, 0);
        // Guards against an empty field, which would pass the check above with no text drawn at
        // all.
        int shownText = 0;
        for (int y = field.getY() + 2; y < field.getBottom() - 2; ++y)
            for (int x = field.getX(); x < icon.getX(); ++x)
                shownText += light (x, y) ? 1 : 0;
        EXPECT_GT (shownText, 100) << "the path's start is shown";
        EXPECT_EQ (textsThatDoNotFit (shown, 5.0f * uiScale).joinIntoString ("\n"), "");

        // Gives the field the focus and takes it away, which runs the commit with the text
        // unchanged; a shortened text held in the field would differ from the setting and raise a
        // question.
        field.grabKeyboardFocus();
        field.giveAwayKeyboardFocus();
        settle (20);
        EXPECT_EQ (shown.getConfirmationWindow(), nullptr) << "nothing to confirm";
        dialog.reset();
    }
    uiScale = 1.0f;
    // Two levels up is the folder with the Uuid in its name, the topmost one this test created.
    longFolder.getParentDirectory().getParentDirectory().deleteRecursively();
}

// Every text of the dialog grows with the interface scale, as the window maximised on a large
// screen gives it, on both models.
TEST_F (GlobalSettingsDialogTest, EveryTextFollowsTheInterfaceScale)
{
    for (const int productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        SCOPED_TRACE (productId == kelva::dice::kProductIdMini ? "Mini" : "full-size");
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
        uiScale = 1.0f;
        // Drawn at scale 1 as the base; the dialog is closed before the scale changes, so that the
        // second one is built wholly at 1.6.
        const auto before = drawnTextHeights (open());
        dialog.reset();
        uiScale = 1.6f;
        const auto after = drawnTextHeights (open());
        dialog.reset();
        uiScale = 1.0f;
        // A dialog that drew few or no texts would leave nothing to compare and pass, so at least
        // 10 are required.
        EXPECT_GE (after.size(), 10u);
        EXPECT_EQ (textsThatDoNotFollowTheScale (before, after, 1.6f).joinIntoString ("\n"), "");
    }
}

// Every text of the dialog can be read whole: at each scale, on both models and in every
// built-in language.
TEST_F (GlobalSettingsDialogTest, EveryTextFitsItsPlace)
{
    for (const auto* language : builtInLanguages)
        for (const float scale : { 1.0f, 1.5f, 1.6f })
            for (const int productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
            {
                SCOPED_TRACE (juce::String (language) + " " + juce::String (scale) + "x "
                              + (productId == kelva::dice::kProductIdMini ? "Mini" : "full-size"));
                // Declared before the dialog is opened and ends with the pass, after the reset
                // below, so the dialog lives wholly within the chosen language.
                ScopedLanguage texts (language);
                uiScale = scale;
                UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
                EXPECT_EQ (textsThatDoNotFit (open(), 5.0f * uiScale).joinIntoString ("\n"), "");
                dialog.reset();
            }
}
