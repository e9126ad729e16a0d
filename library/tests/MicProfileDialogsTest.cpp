/*
 * Opens the unsaved changes, rename, delete and overwrite dialogs, ends them with a result number
 * and checks what became of the files, the current profile, the settings, the questions and the
 * alerts. Dialogs the browser opens stay up while the test goes on, so they are answered
 * afterwards through answerOwner; the question at quit blocks inside show, so its answer is put on
 * a timer first. Three of the tables tear the fixture down and set it up again after each case.
 * The delete and overwrite table and the titles table run on one browser, so there a case starts
 * from what the one before left.
 */
#include "MicProfileBrowserTestSupport.h"

#include "library/DeleteProfileDialogWindowOwner.h"
#include "library/RenameProfileDialogWindowOwner.h"
#include "library/SaveProfileDialogWindowOwner.h"
#include "testing/ProgramEnvironment.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"

#include <functional>
#include <optional>

namespace
{
// Bound at namespace scope, so the environment is asked for during static initialisation and not
// from inside a test.
const auto& micDialogsEnvironment = programEnvironment<LookTestEnvironment>();

// Presses Escape in the dialog that is modal once its loop runs.
void pressEscapeWhenShown()
{
    // The callback needs a running message loop, which the blocking show provides. Call this
    // before show: after it the timer would start too late to end the dialog.
    juce::Timer::callAfterDelay (50, [] {
        // With nothing modal, or something modal that is no dialog window, the cast gives null and
        // the assertion reports it instead of a crash in the callback.
        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        // Called through Component, where keyPressed is public; being virtual, it still reaches
        // the dialog window's own handling of the key.
        static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
}

// Ends the dialog that is modal once its loop runs with the result.
void answerWhenShown (int result)
{
    // The result is captured by value because this function has returned long before the callback
    // runs.
    juce::Timer::callAfterDelay (50, [result] {
        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        // Ends the modal loop, and the number given here is what the blocked show returns to the
        // test.
        dialog->exitModalState (result);
    });
}

// Adds the shared opening of the unsaved changes tests, which ends with the question on screen and
// a profile waiting for the answer.
class MicProfileDialogs : public MicProfileBrowsing
{
protected:
    // The browser's unsaved-changes question for a double click on the profile, while "Default"
    // holds the ratio 3 unsaved; row 0 is selected before.
    void askAboutUnsavedChangesOpening (const juce::String& name)
    {
        // Starting makes and loads "Default", whose file holds the ratio 9; the 3 set next lives
        // in the model and the profile until something saves it.
        start();
        changeCompressorRatio (3);
        ASSERT_TRUE (manager->getCurrentProfile()->isDirty());
        // The selected profile is neither the loaded one nor the one opened below, so a later look
        // at the selection tells which of the three the browser went back to.
        select ("Ravix - Headset");
        browser->fileDoubleClicked (micFile (name));
        ASSERT_NE (browser->getDialogOwner(), nullptr);
        // The double click parks the file here while the question is open; the answer decides
        // whether it is opened, kept waiting or dropped.
        EXPECT_EQ (browser->getPendingFile(), micFile (name));
        EXPECT_EQ (currentName(), "Default") << "nothing loads before the answer";
    }
};
} // namespace

TEST_F (MicProfileDialogs, UnsavedChangesFromTheBrowserByAnswer)
{
    // Says which path is made impossible to write, so that the save of the case fails for real and
    // not through a stub.
    enum Blocked
    {
        nothing,
        saveAsTarget,
        profileFile
    };
    struct Case
    {
        const char* what;
        // The number the dialog ends with: 1 discards, 2 is Save As, 3 saves.
        int result;
        const char* saveAs;
        const char* current;
        // The ratio in the file of "Default" afterwards: "9" is the value from before the change,
        // "3" the saved change, and empty means the blocked file could not be read as XML.
        const char* defaultRatio;
        bool stillPending;
        bool dirty;
        Blocked blocked = nothing;
        const char* alert = "";
    };
    // Save As shows the split best: the copy gets 3, the file of "Default" keeps 9, and the
    // waiting profile opens because the change now exists on disk. When a save fails or its
    // chooser is cancelled, "Default" stays current and the profile goes on waiting.
    const Case cases[] {
        { "Discard opens the profile, the changes are lost", 1, "", "Ravix - Dynamic", "9", false, false },
        { "Save writes the changes, then opens", 3, "", "Ravix - Dynamic", "3", false, false },
        { "Save As writes a copy, then opens", 2, "Copy Of Default", "Ravix - Dynamic", "9", false, false },
        { "Save As cancelled leaves everything pending", 2, "", "Default", "9", true, true },
        // A save that fails says so and keeps the changes: nothing opens over them.
        { "Save As that cannot be written", 2, "blocker/Copy Of Default", "Default", "9", true, true, saveAsTarget,
          "Error Saving Mic Profile!" },
        { "Save that cannot be written", 3, "", "Default", "", true, true, profileFile, "Error Saving Mic Profile!" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The chooser reads this when the answer arrives, and an empty name counts as cancelling.
        // SetUp does not reset it, so each case sets its own.
        saveAsName = c.saveAs;
        // A plain file named "blocker" makes any path below it impossible to create, so saving to
        // "blocker/Copy Of Default" fails whatever the platform.
        if (c.blocked == saveAsTarget)
            writeText (micFolder.getChildFile ("blocker"), "a file, not a folder");
        // Comes before the file is blocked, since starting the manager has to be able to make and
        // load "Default".
        askAboutUnsavedChangesOpening ("Ravix - Dynamic");
        std::optional<UnwritableProfileFile> unwritable;
        // Built in place because the guard cannot be copied; it replaces the file of "Default", so
        // the earlier 9 is gone from disk as well.
        if (c.blocked == profileFile)
            unwritable.emplace (micFile ("Default"));
        // Leaves just the alerts the answer itself raises for the comparison below.
        alerts.clear();
        auto* panel = dynamic_cast<RAVIXTriOptionDialogWindow*> (browser->getDialogOwner()->getContent());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (browser->getDialogOwner()->getDialogWindow()->getName(), "Unsaved Changes");
        EXPECT_EQ (panel->getMessageLabel().getText(), "Default has unsaved changes. Would you like to save?");
        // The positions of the buttons are not the results of the table: Save As stands at 0 and
        // answers 2, Save stands at 1 and answers 3, Discard stands at 2 and answers 1.
        EXPECT_EQ (panel->getOptionButton (0).getButtonText(), "Save As");
        EXPECT_EQ (panel->getOptionButton (1).getButtonText(), "Save");
        EXPECT_EQ (panel->getOptionButton (2).getButtonText(), "Discard");

        answerOwner (c.result);
        EXPECT_EQ (currentName(), c.current);
        EXPECT_EQ (storedRatio (micFile ("Default")), c.defaultRatio);
        EXPECT_EQ (browser->getPendingFile() != juce::File(), c.stillPending);
        if (juce::String (c.saveAs).isNotEmpty())
        {
            // A copy that could not be written leaves no file to parse, and storedRatio turns that
            // into an empty text.
            EXPECT_EQ (storedRatio (micFile (c.saveAs)), c.blocked == nothing ? "3" : "");
        }
        // The stored flag follows the profile that is current after the answer, so it is off once
        // the waiting profile has opened and on while "Default" keeps its change.
        EXPECT_EQ (UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty), c.dirty);
        EXPECT_EQ (alerts, juce::String (c.alert).isEmpty() ? juce::StringArray() : juce::StringArray (c.alert));
        EXPECT_EQ (browser->getDialogOwner()->getDialogWindow(), nullptr) << "the answer deletes the window";
        // Lets go of the file before the folder is set up again: on Windows a file held open
        // without sharing can be neither deleted nor rewritten.
        unwritable.reset();
        // The framework runs these once for the whole test, not once for each case. Ending with
        // SetUp leaves the fixture ready for the framework's own closing TearDown.
        TearDown();
        SetUp();
    }
}

// Escape differs from a cancelled Save As: that keeps the profile waiting, while closing the
// window gives the double click up altogether and still loses no change.
TEST_F (MicProfileDialogs, UnsavedChangesClosedByEscapeDropsThePendingProfileAndKeepsTheSelection)
{
    askAboutUnsavedChangesOpening ("Ravix - Dynamic");
    juce::Component* dialog = browser->getDialogOwner()->getDialogWindow();
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // The window closes asynchronously, so the message loop has to run before the results can be
    // looked at.
    settle (100);
    EXPECT_EQ (browser->getPendingFile(), juce::File());
    EXPECT_EQ (currentName(), "Default");
    EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
    EXPECT_EQ (storedRatio (micFile ("Default")), "9");
    // The list may be reading the folder again at this point, and a selection checked in the
    // middle of that would say nothing.
    ASSERT_TRUE (eventually ([this] { return ! browser->getFileList().isStillLoading(); }));
    settle();
    EXPECT_EQ (selectedName(), "Ravix - Headset");
    // The component and the list view inside it are both asked, as one could be right while the
    // other still shows the row of the double click.
    EXPECT_EQ (browser->getListView().getSelectedFile(), micFile ("Ravix - Headset"));
}

// Uses the dialog owner directly, without a waiting profile, and blocks in show as a quit has to.
// Here the caller must also learn whether changes remain that no file holds.
TEST_F (MicProfileDialogs, UnsavedChangesAtQuitOpenNothing)
{
    struct Case
    {
        const char* what;
        int result;
        const char* saveAs;
        const char* defaultRatio;
        bool dirtyAfter;
        // Not the same as being dirty: after Save As the current profile is still dirty, because
        // "Default" keeps its 9 on disk, yet the change is in the copy and nothing counts as left
        // unsaved.
        bool leftUnsaved;
        // Tells a failed write from a cancelled chooser. Both leave the changes unsaved, but the
        // failure also raises an alert.
        bool saveFailed = false;
    };
    const Case cases[] {
        { "Discard marks the profile clean", 1, "", "9", false, false },
        { "Save writes it", 3, "", "3", false, false },
        { "Save As writes a copy", 2, "Quit Copy", "9", true, false },
        { "closing the window changes nothing and tells the quit", 0, "", "9", true, true },
        { "a cancelled Save As keeps the changes and tells the quit", 2, "", "9", true, true },
        { "a Save As that cannot be written keeps the changes and tells the quit", 2, "blocker/Quit Copy", "9", true,
          true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        saveAsName = c.saveAs;
        writeText (micFolder.getChildFile ("blocker"), "a file, not a folder");
        start();
        changeCompressorRatio (3);
        // Declared before the owner that points to it, so it is destroyed after the owner.
        juce::Component shell;
        UnsavedMicProfileChangesDialogWindowOwner owner (*manager,
                                                         new RAVIXTriOptionDialogWindow ("Default Has unsaved changes",
                                                                                         "Save As", "Save", "Discard",
                                                                                         "Unsaved Changes"),
                                                         &shell);
        // Result 0 goes through the Escape key and not through exitModalState, so the window's own
        // way of closing is covered too.
        c.result == 0 ? pressEscapeWhenShown() : answerWhenShown (c.result);
        EXPECT_EQ (owner.show (true), c.result);
        EXPECT_EQ (currentName(), "Default");
        EXPECT_EQ (storedRatio (micFile ("Default")), c.defaultRatio);
        EXPECT_EQ (manager->getCurrentProfile()->isDirty(), c.dirtyAfter);
        EXPECT_EQ (owner.changesLeftUnsaved(), c.leftUnsaved);
        EXPECT_EQ (alerts.size(), c.saveFailed ? 1 : 0);
        if (juce::String (c.saveAs).isNotEmpty())
        {
            EXPECT_EQ (storedRatio (micFile (c.saveAs)), c.saveFailed ? "" : "3");
            // The exact comparison also shows that the chooser was asked once, in the mic profiles
            // folder and for the profile pattern.
            EXPECT_EQ (chooserCalls, juce::StringArray (micFolder.getFullPathName() + "|*.ravixMicProfile"));
        }
        EXPECT_EQ (owner.getDialogWindow(), nullptr);
        TearDown();
        SetUp();
    }
}

// Two routes meet here: the browser moves the file of any other profile itself, while the current
// one is renamed through the manager, which has to follow with its name and the stored setting.
TEST_F (MicProfileDialogs, RenameByAnswer)
{
    // "Studio" is a copy of "Ravix - Dynamic"; "Default" is loaded.
    struct Case
    {
        const char* what;
        const char* selected;
        const char* typed;
        int result;
        // The answer to the question about an existing file; it has no effect in cases where
        // nothing is asked.
        bool answerYes;
        // The titles expected, in order. Empty lists matter as much, since they prove that a case
        // neither asked nor complained.
        juce::StringArray asked, alerted;
        juce::StringArray existing, gone;
        const char* current;
    };
    const Case cases[] {
        { "another name moves the file", "Studio", "Stage", 1, true, {}, {}, { "Stage" }, { "Studio" }, "Default" },
        { "Cancel changes nothing", "Studio", "Stage", 0, true, {}, {}, { "Studio" }, { "Stage" }, "Default" },
        { "the unchanged name only refreshes", "Studio", "Studio", 1, true, {}, {}, { "Studio" }, {}, "Default" },
        { "an existing name asks, OK replaces it",
          "Studio",
          "Ravix - Headset",
          1,
          true,
          { "File Already Exists" },
          {},
          { "Ravix - Headset" },
          { "Studio" },
          "Default" },
        { "an existing name declined keeps both",
          "Studio",
          "Ravix - Headset",
          1,
          false,
          { "File Already Exists" },
          {},
          { "Ravix - Headset", "Studio" },
          {},
          "Default" },
        { "\"?\" is refused for another profile",
          "Studio",
          "Stu?dio",
          1,
          true,
          {},
          { "File Could Not Be Renamed" },
          { "Studio" },
          {},
          "Default" },
        { "an empty name is refused for another profile",
          "Studio",
          "",
          1,
          true,
          {},
          { "File Could Not Be Renamed" },
          { "Studio" },
          {},
          "Default" },
        { "the current profile is renamed by the manager",
          "Default",
          "Show",
          1,
          true,
          {},
          {},
          { "Show" },
          { "Default" },
          "Show" },
        { "the current profile onto an existing name",
          "Default",
          "Studio",
          1,
          true,
          { "File Already Exists" },
          {},
          { "Studio" },
          { "Default" },
          "Studio" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Copied before the start, so that the browser's first listing already holds "Studio".
        ASSERT_TRUE (micFile ("Ravix - Dynamic").copyFileTo (micFile ("Studio")));
        start();
        // Set for each case, after SetUp has put it back to true.
        answerYes = c.answerYes;
        select (c.selected);
        browser->handleMenuChoice (BrowserItemActionMenu::rename, micFile (c.selected));
        auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getDialogOwner()->getContent());
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (browser->getDialogOwner()->getDialogWindow()->getName(), "Profile Name");
        EXPECT_EQ (field->getText(), c.selected);
        field->setText (c.typed);
        answerOwner (c.result);

        EXPECT_EQ (questions, c.asked);
        EXPECT_EQ (alerts, c.alerted);
        for (const auto& name : c.existing)
            EXPECT_TRUE (micFile (name).existsAsFile()) << name;
        for (const auto& name : c.gone)
            EXPECT_FALSE (micFile (name).existsAsFile()) << name;
        EXPECT_EQ (currentName(), c.current);
        // The setting holds the file name with its extension: "Show.ravixMicProfile" after the
        // current profile is renamed, still "Default.ravixMicProfile" when another one was.
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::LastLoadedMicProfile),
                   juce::String (c.current) + ".ravixMicProfile");
        TearDown();
        SetUp();
    }
}

// The same refusal as for another profile, but under the manager's own alert title, which tells
// the two routes apart.
TEST_F (MicProfileDialogs, AQuestionMarkInTheCurrentProfilesNameIsReportedByTheManager)
{
    start();
    select ("Default");
    browser->handleMenuChoice (BrowserItemActionMenu::rename, micFile ("Default"));
    dynamic_cast<InputSelectorListTextWindow*> (browser->getDialogOwner()->getContent())->setText ("De?fault");
    answerOwner (1);
    EXPECT_EQ (alerts, juce::StringArray ("Error Renaming Mic Profile"));
    EXPECT_TRUE (micFile ("Default").existsAsFile());
    EXPECT_EQ (currentName(), "Default");
}

// The order of the cases matters: each cancelled one leaves behind exactly what the confirmed one
// after it needs.
TEST_F (MicProfileDialogs, DeleteAndOverwriteByAnswer)
{
    start();
    struct Case
    {
        const char* what;
        std::function<void()> ask;
        int result;
        std::function<void()> check;
    };
    const Case cases[] {
        { "delete, cancelled",
          [this] {
        select ("Ravix - Headset");
        browser->getButton ("DeleteMicProfile").triggerClick();
         },
          0, [this] { EXPECT_TRUE (micFile ("Ravix - Headset").existsAsFile()); } },
        { "delete, confirmed",
          [this] {
        select ("Ravix - Headset");
        browser->getButton ("DeleteMicProfile").triggerClick();
         },
          1, [this] { EXPECT_FALSE (micFile ("Ravix - Headset").existsAsFile()); } },
        { "overwrite, cancelled",
          [this] {
        // Takes the ratio from 9 to 4. Cancelling keeps the 4 unsaved, and the next case writes it
        // without changing anything first.
        changeCompressorRatio (4);
        browser->getButton ("SaveMicProfile").triggerClick();
         },
          0,
          [this] {
        EXPECT_EQ (storedRatio (micFile ("Default")), "9");
        EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
        } },
        { "overwrite, confirmed", [this] { browser->getButton ("SaveMicProfile").triggerClick(); }, 1,
          [this] {
        EXPECT_EQ (storedRatio (micFile ("Default")), "4");
        EXPECT_FALSE (manager->getCurrentProfile()->isDirty());
         } },
        };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.ask();
        settle();
        answerOwner (c.result);
        c.check();
    }
    // A clean profile has nothing to save: the button asks nothing.
    const auto owner = browser->getDialogOwner();
    browser->getButton ("SaveMicProfile").triggerClick();
    settle();
    // The same owner as before the click means that no new dialog was made.
    EXPECT_EQ (browser->getDialogOwner(), owner);
}

// Holds the titles, texts and sizes at a scale other than 1, where a size that ignores the scale
// would show.
TEST_F (MicProfileDialogs, TitlesMessagesAndScaledContentSizes)
{
    // In force before the browser exists, so that it and its dialogs are built at this scale.
    const ScopedUiScale scale (1.5f);
    start();
    // Without an unsaved change neither the double click nor the save button would ask.
    changeCompressorRatio (5);
    select ("Ravix - Headset");
    struct Case
    {
        std::function<void()> ask;
        const char* title;
        const char* message;
        int width, height;
    };
    // The sizes are already scaled: 675 by 279 is 450 by 186 times 1.5, 525 by 303 is 350 by 202
    // times 1.5, and the title bar's 48 is 32 times 1.5.
    const Case cases[] {
        { [this] { browser->fileDoubleClicked (micFile ("Ravix - Dynamic")); }, "Unsaved Changes",
          "Default has unsaved changes. Would you like to save?", 675, 279 },
        { [this] { browser->handleMenuChoice (BrowserItemActionMenu::rename, micFile ("Ravix - Headset")); },
          "Profile Name", "", 525, 303 },
        { [this] { browser->getButton ("DeleteMicProfile").triggerClick(); }, "Delete Confirmation",
          "Are you sure you want to delete Ravix - Headset?", 675, 279 },
        { [this] { browser->getButton ("SaveMicProfile").triggerClick(); }, "Overwrite Confirmation",
          "Are you sure you want to overwrite the profile Default?", 675, 279 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        c.ask();
        settle();
        auto* owner = browser->getDialogOwner();
        ASSERT_NE (owner, nullptr);
        ASSERT_NE (owner->getDialogWindow(), nullptr);
        EXPECT_EQ (owner->getDialogWindow()->getName(), c.title);
        EXPECT_EQ (owner->getContent()->getWidth(), c.width);
        EXPECT_EQ (owner->getContent()->getHeight(), c.height);
        EXPECT_EQ (owner->getDialogWindow()->getTitleBarHeight(), 48);
        // The text is read through the type of the panel. Content that is neither type fails both
        // casts, and its message is not compared.
        if (auto* panel = dynamic_cast<RAVIXDialogWindow*> (owner->getContent()))
        {
            EXPECT_EQ (panel->getMessageLabel().getText(), c.message);
        }
        if (auto* panel = dynamic_cast<RAVIXTriOptionDialogWindow*> (owner->getContent()))
        {
            EXPECT_EQ (panel->getMessageLabel().getText(), c.message);
        }
        // Ends with 0, which changes nothing, so the profile stays dirty and the selected file
        // stays for the cases that follow.
        owner->getDialogWindow()->exitModalState (0);
        settle (100);
    }
}
