#include "ArchiveEntries.h"
#include "LibraryTestSupport.h"

#include "library/BrowserComponent.h"
#include "testing/PeerClick.h"
#include "testing/ProgramEnvironment.h"
#include "ui/panels/InputSelectorListTextWindow.h"

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace
{
const auto& profileActionsEnvironment = programEnvironment<LookTestEnvironment>();

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String storedLoudness (const juce::File& archive)
{
    return juce::ValueTree::fromXml (archiveEntryBytes (archive, "profile.xml").toString())["loudness"].toString();
}

class ProfileActions : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Deleted profiles go to the trash, which the throw-away home lacks until now.
        juce::File ("~/.local/share/Trash/files").createDirectory();
        setPictures ("picture");
        getProfilesFolder().createDirectory();
        model->setProperty ("loudness", "100", nullptr);
        previousQuestions = LibraryAlerts::setQuestionHandler ([this] (const juce::String& title, const juce::String&) {
            questions.add (title);
            return answerYes;
        });
    }
    void TearDown() override
    {
        browser.reset();
        LibraryAlerts::setQuestionHandler (previousQuestions);
        UserSettings::get().removeValue (SettingKeys::lastLoadedProfile);
        LibraryTest::TearDown();
    }

    static void setPictures (const juce::String& text)
    {
        for (int n = 1; n <= 4; ++n)
            getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText (text);
    }

    BrowserComponent& open()
    {
        browser = std::make_unique<BrowserComponent> (model);
        browser->setSize (600, 800);
        EXPECT_TRUE (eventually ([this] { return browser->getProfileList().hasCompleteListing(); }));
        return *browser;
    }

    juce::File profile (const juce::String& name, const juce::String& loudness = "100")
    {
        auto copy = model->createCopy();
        copy.setProperty ("loudness", loudness, nullptr);
        const auto file = getProfilesFolder().getChildFile (name);
        BrowserComponent writer (model);
        EXPECT_TRUE (writer.saveProfile (file, copy, getAppDataFolder())) << writer.getLastError();
        return file;
    }

    void relist()
    {
        browser->getProfileList().refresh();
        settle (300);
    }

    // Answers the open dialog: the name typed first when given.
    void answer (int result, const juce::String& typed = {})
    {
        auto* dialog = browser->getOpenDialog();
        ASSERT_NE (dialog, nullptr);
        answerDialog (*dialog, result, typed);
    }

    juce::String dialogTitle() const
    {
        auto* dialog = browser->getOpenDialog();
        return dialog != nullptr ? dialog->getName() : juce::String();
    }

    juce::String active() const { return UserSettings::get().getValue (SettingKeys::lastLoadedProfile); }

    // The commands of the profiles "Default.ravix" and "Talk.ravix", listed in this order.
    void expectDefaultAndTalkCommands (juce::ApplicationCommandManager& manager)
    {
        juce::Array<juce::CommandID> ids;
        browser->getAllCommands (ids);
        ASSERT_EQ (ids, juce::Array<juce::CommandID> (1, 2));
        for (const auto& [id, name] : { std::pair<int, const char*> { 1, "Default" }, { 2, "Talk" } })
        {
            const auto* info = manager.getCommandForID (id);
            ASSERT_NE (info, nullptr);
            EXPECT_EQ (info->shortName, name);
            EXPECT_EQ (info->description, "Select profile");
            EXPECT_EQ (info->categoryName, "Profile Binds");
        }
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    // Declared before the browser, which keeps a pointer to the one it was handed until it is gone.
    juce::ApplicationCommandManager commands, laterCommands;
    std::unique_ptr<BrowserComponent> browser;
    juce::StringArray questions;
    bool answerYes = true;
    LibraryAlerts::Question previousQuestions;
};
} // namespace

TEST_F (ProfileActions, DuplicateNames)
{
    const auto folder = getProfilesFolder();
    const struct
    {
        const char* source;
        juce::StringArray existing;
        const char* expected;
    } cases[] {
        { "Show.ravix", {}, "Show_copy.ravix" },
        { "Show.ravix", { "Show_copy.ravix" }, "Show - copy (1).ravix" },
        { "Show.ravix", { "Show_copy.ravix", "Show - copy (1).ravix" }, "Show - copy (2).ravix" },
        { "Show - copy (1).ravix", {}, "Show - copy (1)_copy.ravix" },
        { "Loud.RAVIX", {}, "Loud_copy.RAVIX" },
        { "Loud.RAVIX", { "Loud_copy.RAVIX" }, "Loud - copy (1).RAVIX" },
        { "Loud.RAVIX", { "Loud_copy.RAVIX", "Loud - copy (1).RAVIX" }, "Loud - copy (2).ravix" },
    };
    for (const auto& c : cases)
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
        for (const auto& name : c.existing)
            folder.getChildFile (name).replaceWithText ("x");
        EXPECT_EQ (BrowserComponent::duplicateTarget (folder.getChildFile (c.source)).getFileName(), c.expected)
            << c.source << " beside " << c.existing.joinIntoString (", ");
    }
    // A folder of the candidate's name does not count.
    folder.getChildFile ("Show_copy.ravix").deleteFile();
    folder.getChildFile ("Show_copy.ravix").createDirectory();
    EXPECT_EQ (BrowserComponent::duplicateTarget (folder.getChildFile ("Show.ravix")).getFileName(), "Show_copy.ravix");
}

TEST_F (ProfileActions, DuplicateButtonStoresTheModelAndThePicturesInUse)
{
    profile ("Show.ravix", "50");
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Show.ravix");
    open();
    setPictures ("current");
    model->setProperty ("loudness", "77", nullptr);
    browser->duplicateProfiles (true);
    const auto copy = getProfilesFolder().getChildFile ("Show_copy.ravix");
    ASSERT_TRUE (copy.existsAsFile());
    EXPECT_EQ (archiveEntryBytes (copy, "scribble1.png"), bytesOf ("current"));
    EXPECT_EQ (storedLoudness (copy), "77");
}

TEST_F (ProfileActions, Rename)
{
    const auto show = profile ("Show.ravix", "1");
    const auto talk = profile ("Talk.ravix", "2");
    open();

    // The unchanged name is listed: asked first, then nothing happens.
    browser->renameProfile (show);
    answer (1, "Show");
    EXPECT_EQ (questions, juce::StringArray ("File Already Exists"));
    EXPECT_TRUE (show.existsAsFile());
    EXPECT_EQ (browser->getOpenDialog(), nullptr);

    // An invalid name: the message, then the name dialog again with the typed name.
    browser->renameProfile (show);
    answer (1, "Sh:ow");
    EXPECT_EQ (alerts, juce::StringArray ("File Could Not Be Renamed"));
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getOpenDialog()->getContentComponent());
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Sh:ow");
    answer (0);
    EXPECT_TRUE (show.existsAsFile());

    // Onto another profile, answered OK: it replaces that one.
    questions.clear();
    browser->renameProfile (show);
    answer (1, "Talk");
    EXPECT_EQ (questions, juce::StringArray ("File Already Exists"));
    EXPECT_FALSE (show.existsAsFile());
    EXPECT_EQ (storedLoudness (talk), "1");

    // The active profile stays active under its new name.
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Talk.ravix");
    relist();
    browser->renameProfile (talk);
    answer (1, "Stage");
    EXPECT_TRUE (getProfilesFolder().getChildFile ("Stage.ravix").existsAsFile());
    EXPECT_EQ (active(), "Stage.ravix");
    EXPECT_TRUE (browser->lastLoadedProfileExists());
}

TEST_F (ProfileActions, NewProfile)
{
    // An empty list: nothing.
    open().newProfile();
    EXPECT_EQ (browser->getOpenDialog(), nullptr);

    profile ("Default.ravix", "5");
    relist();
    model->setProperty ("loudness", "66", nullptr);

    browser->newProfile();
    EXPECT_EQ (dialogTitle(), "New Profile Source");
    answer (2); // Current
    answer (1, "Fresh");
    const auto fresh = getProfilesFolder().getChildFile ("Fresh.ravix");
    ASSERT_TRUE (fresh.existsAsFile());
    EXPECT_EQ (storedLoudness (fresh), "66");
    EXPECT_EQ (active(), "Fresh.ravix");

    browser->newProfile();
    answer (3); // Default
    answer (1, "Plain");
    const auto plain = getProfilesFolder().getChildFile ("Plain.ravix");
    ASSERT_TRUE (plain.existsAsFile());
    EXPECT_EQ (storedLoudness (plain), "5") << "the default profile was loaded first";
    EXPECT_EQ ((*model)["loudness"].toString(), "5");
    EXPECT_EQ (active(), "Plain.ravix");

    // An invalid name: the message, then the name dialog again with the typed name, as a rename does.
    browser->newProfile();
    answer (2); // Current
    answer (1, "Fre|sh");
    EXPECT_EQ (alerts, juce::StringArray ("File Could Not Be Renamed"));
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getOpenDialog()->getContentComponent());
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Fre|sh");
    answer (1, "Fresher");
    EXPECT_TRUE (getProfilesFolder().getChildFile ("Fresher.ravix").existsAsFile());
    EXPECT_EQ (active(), "Fresher.ravix");
}

namespace
{
// The box of the framework that is modal now, when it is one.
juce::AlertWindow* modalBox()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}
} // namespace

// The message about a name that cannot be a file name comes alone and takes its OK; the name
// dialog comes back after it, with the typed name, and nothing was made or renamed.
TEST_F (ProfileActions, AnInvalidNameShowsItsMessageFirstAndTheNameDialogAfterItsOk)
{
    profile ("Default.ravix");
    const auto show = profile ("Show.ravix");
    open();
    const auto listed = [this] {
        juce::StringArray names;
        for (const auto& file : getProfilesFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    };
    const auto before = listed();
    // The framework's own boxes, as the user meets them.
    const auto previousAlerts = LibraryAlerts::setHandler ({});

    const std::function<void()> asks[] { [this] {
                                            browser->newProfile();
                                            answer (2); // Current
                                        },
                                         [this, show] { browser->renameProfile (show); } };
    for (const auto& ask : asks)
    {
        ask();
        answer (1, "Bad:Name");
        auto* box = modalBox();
        ASSERT_NE (box, nullptr) << "the message is not the window in front";
        EXPECT_EQ (box->getName(), "File Could Not Be Renamed");
        EXPECT_TRUE (browser->getOpenDialog() == nullptr || ! browser->getOpenDialog()->isVisible())
            << "the name dialog is back before the message was read";
        juce::Button* ok = nullptr;
        for (auto* child : box->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                ok = button;
        ASSERT_NE (ok, nullptr);
        ASSERT_TRUE (clickThroughItsWindow (*ok));
        EXPECT_EQ (modalBox(), nullptr) << "the message's OK did not close it";

        ASSERT_NE (browser->getOpenDialog(), nullptr);
        auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getOpenDialog()->getContentComponent());
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getText(), "Bad:Name");
        answer (0);
        EXPECT_EQ (listed(), before);
    }
    LibraryAlerts::setHandler (previousAlerts);
}

// Without a "profilePath" setting the new profile goes to the default profiles folder, never to
// the root of the file system.
TEST_F (ProfileActions, NewProfileWithoutAProfilesSettingLandsInTheDefaultProfilesFolder)
{
    profile ("Default.ravix");
    open();
    UserSettings::get().setValue (SettingKeys::profilePath, "");
    const auto defaultFolder = AppFolders::getDocumentsDefault ("Ravix/Profiles");
    browser->newProfile();
    answer (2); // Current
    answer (1, "Fresh");
    const auto fresh = defaultFolder.getChildFile ("Fresh.ravix");
    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_EQ (getProfilesFolder(), defaultFolder);
    EXPECT_EQ (active(), "Fresh.ravix");
    defaultFolder.deleteRecursively();
}

TEST_F (ProfileActions, DeleteReloads)
{
    profile ("Alpha.ravix", "1");
    const auto show = profile ("Show.ravix", "2");
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Show.ravix");
    open();

    // Deleting the active profile loads the one that remains.
    browser->deleteProfiles();
    EXPECT_EQ (dialogTitle(), "Delete Confirmation");
    answer (1);
    EXPECT_FALSE (show.existsAsFile());
    EXPECT_EQ (active(), "Alpha.ravix");
    EXPECT_EQ ((*model)["loudness"].toString(), "1");

    // A cancelled delete still reloads when the active file vanished meanwhile: here the default.
    relist();
    browser->deleteProfiles();
    getProfilesFolder().getChildFile ("Alpha.ravix").deleteFile();
    answer (0);
    EXPECT_EQ (active(), "Default.ravix");
    EXPECT_TRUE (getProfilesFolder().getChildFile ("Default.ravix").existsAsFile()) << "written anew";
}

TEST_F (ProfileActions, AProfileThatCannotGoToTheTrashStaysListedAndIsReported)
{
    profile ("Alpha.ravix", "1");
    const auto show = profile ("Show.ravix", "2");
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Show.ravix");
    open();
#if JUCE_WINDOWS
    // A file held open without sharing cannot be moved to the recycle bin. The list's scan may
    // have it open for a moment.
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_TRUE (eventually ([&show, &held] {
        held = CreateFileW (show.getFullPathName().toWideCharPointer(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        return held != INVALID_HANDLE_VALUE;
    }));
#else
    // A home where no trash can be made.
    juce::File ("~/.local/share/Trash").deleteRecursively();
    ASSERT_TRUE (juce::File ("~/.local/share/Trash").replaceWithText ("not a folder"));
#endif

    browser->deleteProfiles();
    answer (1);
#if JUCE_WINDOWS
    CloseHandle (held);
#endif
    EXPECT_TRUE (show.existsAsFile());
    EXPECT_EQ (alerts, juce::StringArray ("File Could Not Be Deleted"));
    EXPECT_EQ (active(), "Show.ravix") << "the kept profile stays the active one";
    relist();
    EXPECT_TRUE (browser->getProfileList().getFileList().contains (show));
}

#if ! JUCE_WINDOWS
TEST_F (ProfileActions, AFreshHomeWithoutATrashDeletesIntoTheTrashItMakes)
{
    juce::File ("~/.local/share/Trash").deleteRecursively();
    profile ("Alpha.ravix", "1");
    const auto show = profile ("Show.ravix", "2");
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Show.ravix");
    open();
    browser->deleteProfiles();
    answer (1);
    EXPECT_FALSE (show.exists());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_TRUE (juce::File ("~/.local/share/Trash/files/Show.ravix").existsAsFile());
    EXPECT_TRUE (juce::File ("~/.local/share/Trash/info/Show.ravix.trashinfo").existsAsFile());
}
#endif

TEST_F (ProfileActions, SaveAsksToOverwriteTheActiveProfileElseOpensTheSaveDialog)
{
    const auto show = profile ("Show.ravix", "1");
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Show.ravix");
    open();
    juce::Array<juce::File> chooserStarts;
    browser->setSaveChooser (
        [&chooserStarts] (const juce::File& start, std::function<void (const juce::File&)> chosen) {
        chooserStarts.add (start);
        chosen (start.getChildFile ("Chosen.ravix"));
    });
    model->setProperty ("loudness", "9", nullptr);

    browser->saveActiveProfile();
    EXPECT_EQ (dialogTitle(), "Overwrite Confirmation");
    answer (1);
    EXPECT_EQ (storedLoudness (show), "9");
    EXPECT_TRUE (chooserStarts.isEmpty());

    // A failed save says so and keeps the file.
    getAppDataFolder().getChildFile ("scribble2.png").deleteFile();
    model->setProperty ("loudness", "10", nullptr);
    browser->saveActiveProfile();
    answer (1);
    EXPECT_EQ (alerts, juce::StringArray ("Profile Not Saved"));
    EXPECT_EQ (storedLoudness (show), "9");
    setPictures ("picture");

    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "");
    browser->saveActiveProfile();
    EXPECT_EQ (chooserStarts, juce::Array<juce::File> (getProfilesFolder()));
    EXPECT_EQ (storedLoudness (getProfilesFolder().getChildFile ("Chosen.ravix")), "10");
    EXPECT_EQ (active(), "") << "the save dialog does not make the file active";
}

TEST_F (ProfileActions, CommandsFollowTheFirstCompleteListing)
{
    profile ("Default.ravix", "1");
    profile ("Talk.ravix", "2");
    open();
    browser->setCommandManager (&commands);
    expectDefaultAndTalkCommands (commands);
    juce::ApplicationCommandTarget::InvocationInfo invocation (2);
    EXPECT_TRUE (browser->perform (invocation));
    EXPECT_EQ (active(), "Talk.ravix");
    EXPECT_EQ ((*model)["loudness"].toString(), "2");

    // Handed the manager before the list was read: registered once the listing is complete.
    browser = std::make_unique<BrowserComponent> (model);
    browser->setCommandManager (&laterCommands);
    EXPECT_TRUE (eventually ([this] { return laterCommands.getNumCommands() == 2; }));
}

// Looks at every file for a while, as a slow disk or a virus scanner makes the scan: whatever
// the list holds at a given moment may be a part of the folder.
struct SlowProfileFilter : juce::FileFilter
{
    SlowProfileFilter() : juce::FileFilter ("Ravix profiles") {}
    bool isFileSuitable (const juce::File& file) const override
    {
        juce::Thread::sleep (400);
        return file.hasFileExtension ("ravix");
    }
    bool isDirectorySuitable (const juce::File&) const override { return false; }
};

TEST_F (ProfileActions, CommandsWaitForTheCompleteListingOfASlowScan)
{
    profile ("Default.ravix", "1");
    profile ("Talk.ravix", "2");
    // Outlives the browser, whose scanning thread may still be asking it when a check fails.
    static const SlowProfileFilter slowFilter;
    browser = std::make_unique<BrowserComponent> (model);
    auto& list = browser->getProfileList();
    list.setFileFilter (&slowFilter);
    list.refresh();
    // Handed the manager while the scan has listed at most a part of the folder.
    browser->setCommandManager (&commands);
    ASSERT_TRUE (eventually ([&list] { return list.hasCompleteListing(); }));
    expectDefaultAndTalkCommands (commands);
}

TEST_F (ProfileActions, AnEmptyFolderGivesNoCommands)
{
    open().setCommandManager (&commands);
    juce::Array<juce::CommandID> ids;
    browser->getAllCommands (ids);
    EXPECT_TRUE (ids.isEmpty());
    EXPECT_EQ (commands.getNumCommands(), 0);
}
