/*
 * Exercises the mic profile browser as a user would: loading, deleting, duplicating and creating
 * profiles, switching the folder, and the panel's layout. Each test calls start to build the
 * browser over a folder of profiles with "Default" loaded, acts through the browser's methods or
 * buttons, and answers the dialogs by result number. Results are read from the profile files, the
 * model tree, and the alerts and questions the fixture records. Listings arrive in the background,
 * so checks on rows and selection wait for them, while most checks on files and the current name
 * follow directly.
 */
#include "MicProfileBrowserTestSupport.h"

#include "testing/PeerClick.h"
#include "testing/ProgramEnvironment.h"
#include "testing/Screenshot.h"

#include <atomic>
#include <optional>

namespace
{
const auto& micBrowserEnvironment = programEnvironment<LookTestEnvironment>();

// Mic profile files only, read slowly: each listing takes a while after the folder changed.
struct SlowMicProfileFilter : juce::FileFilter
{
    SlowMicProfileFilter() : juce::FileFilter ("slow") {}
    bool isFileSuitable (const juce::File& file) const override
    {
        // The wait applies to each file asked about, so a listing of seven profiles takes at least
        // 7 x 40 = 280 ms. That leaves a wide gap between a deletion and the new listing.
        juce::Thread::sleep (40);
        return file.hasFileExtension (".ravixMicProfile");
    }
    bool isDirectorySuitable (const juce::File&) const override { return false; }
};

// The extension picks the files and is missing from the returned names, which can therefore be
// passed straight to micFile and select.
juce::StringArray listedNames (MicProfileBrowserComponent& browser)
{
    return browser.getFileNames (".ravixMicProfile");
}
} // namespace

TEST_F (MicProfileBrowsing, ADoubleClickLoadsACleanProfileAtOnceAndADirtyOneOnlyAfterTheAnswer)
{
    start();
    browser->fileDoubleClicked (micFile ("Ravix - Condenser"));
    EXPECT_EQ (currentName(), "Ravix - Condenser");
    // No question may be open here: a clean profile is replaced without asking.
    EXPECT_EQ (browser->getDialogOwner(), nullptr);
    EXPECT_EQ (model->getChildWithName (Ids::setupTree)[Ids::MIC_TYPE].toString(), "1");

    changeCompressorRatio (2);
    browser->fileDoubleClicked (micFile ("Ravix - Headset"));
    // Time passes with the question unanswered, and neither the current name nor the model may
    // change meanwhile.
    settle();
    EXPECT_EQ (currentName(), "Ravix - Condenser");
    EXPECT_EQ (model->getChildWithName (Ids::setupTree)[Ids::MIC_TYPE].toString(), "1");
    answerOwner (1);
    EXPECT_EQ (currentName(), "Ravix - Headset");
    EXPECT_EQ (model->getChildWithName (Ids::setupTree)[Ids::MIC_TYPE].toString(), "2");
}

TEST_F (MicProfileBrowsing, DeletingARowSelectsTheFileThatTookItsPlaceOrTheNewLastRow)
{
    // Declared outside the loop because the browser keeps using the filter; each pass resets the
    // browser before this goes out of scope.
    SlowMicProfileFilter slowFilter;
    for (const juce::FileFilter* filter :
         { (const juce::FileFilter*) &micProfileFilter, (const juce::FileFilter*) &slowFilter })
    {
        SCOPED_TRACE (filter == &slowFilter ? "slowed scan" : "usual scan");
        start (filter);
        // Default, Ravix - Condenser, Ravix - Dynamic, Ravix - Headset, Ravix mini - ...
        const auto names = listedNames (*browser);
        ASSERT_EQ (names.size(), 7);
        const int middle = names.indexOf ("Ravix - Dynamic");
        ASSERT_GE (middle, 0);
        // Noted before the deletion, since the file after the deleted one moves up into its row.
        const auto follower = names[middle + 1];

        select ("Ravix - Dynamic");
        browser->deleteSelectedProfile();
        // The new selection depends on a fresh listing, which the slow filter delays, so the limit
        // is a generous ten seconds.
        ASSERT_TRUE (eventually ([this] { return ! selectedName().isEmpty(); }, std::chrono::seconds (10)));
        EXPECT_FALSE (micFile ("Ravix - Dynamic").existsAsFile());
        EXPECT_EQ (selectedName(), follower);
        EXPECT_EQ (browser->getListView().getSelectedFile(), micFile (follower));

        // Six names are left at this point, so the last one is at index 5. No file follows it, and
        // the selection has to fall back to the row before.
        const auto last = listedNames (*browser)[listedNames (*browser).size() - 1];
        select (last);
        browser->deleteSelectedProfile();
        // The folder watcher can read the folder once more after the deletion's own listing: the
        // rows are counted once a listing is complete.
        ASSERT_TRUE (eventually (
            [this] {
            return ! selectedName().isEmpty() && ! browser->getFileList().isStillLoading()
                   && browser->getFileList().getNumFiles() > 0;
            },
            std::chrono::seconds (10)));
        const auto remaining = listedNames (*browser);
        // Seven profiles less the two deleted ones.
        EXPECT_EQ (remaining.size(), 5);
        EXPECT_EQ (selectedName(), remaining[remaining.size() - 1]);
        // The browser refers to the manager and goes first. TearDown and SetUp then give the next
        // pass an untouched folder. After the last pass SetUp still has to run, because the test
        // framework calls TearDown once more.
        browser.reset();
        manager.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (MicProfileBrowsing, TheLoadedProfileIsNeverDeletedAndDeleteNeedsASelection)
{
    start();
    browser->getButton ("DeleteMicProfile").triggerClick();
    // triggerClick only posts the click, so messages must run before its effect can be checked.
    settle();
    EXPECT_EQ (alerts, juce::StringArray ("No File Selected"));

    select ("Default");
    alerts.clear();
    browser->getButton ("DeleteMicProfile").triggerClick();
    settle();
    // The button, the row's menu and the direct call all have to refuse the loaded profile, which
    // gives the three equal alerts below.
    browser->handleMenuChoice (BrowserItemActionMenu::remove, micFile ("Default"));
    browser->deleteSelectedProfile();
    EXPECT_EQ (alerts, juce::StringArray (
                           { "File Could Not Be Deleted", "File Could Not Be Deleted", "File Could Not Be Deleted" }));
    // The refusal comes without any confirmation being asked first.
    EXPECT_EQ (browser->getDialogOwner(), nullptr);
    EXPECT_TRUE (micFile ("Default").existsAsFile());
}

TEST_F (MicProfileBrowsing, TheDuplicateButtonCopiesTheLoadedProfileAndTheMenuTheClickedOne)
{
    start();
    // The selected and the loaded profile differ on purpose: the button must copy "Default"
    // although "Ravix - Headset" is selected.
    select ("Ravix - Headset");
    browser->getButton ("DuplicateMicProfile").triggerClick();
    settle();
    EXPECT_TRUE (micFile ("Default - Copy").existsAsFile());
    EXPECT_FALSE (micFile ("Ravix - Headset - Copy").existsAsFile());

    browser->handleMenuChoice (BrowserItemActionMenu::duplicate, micFile ("Ravix - Headset"));
    EXPECT_TRUE (micFile ("Ravix - Headset - Copy").existsAsFile());
    EXPECT_EQ (micFile ("Ravix - Headset - Copy").loadFileAsString(), micFile ("Ravix - Headset").loadFileAsString());
    relist();
    EXPECT_TRUE (listedNames (*browser).contains ("Ravix - Headset - Copy"));
    EXPECT_TRUE (eventually ([this] { return selectedName() == "Ravix - Headset"; })) << "the selection stays";
}

TEST_F (MicProfileBrowsing, NewProfileQuestionsInTheirOrder)
{
    start();
    // The ratio marks which values a file was written from: 6 is this change, 9 the default.
    changeCompressorRatio (6);

    // Unsaved changes: the overwrite question first; Save writes them, then the source question.
    browser->startNewProfile();
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    EXPECT_EQ (browser->getOpenDialog()->getName(), "Overwrite Confirmation");
    answerOwnDialog (2);
    EXPECT_EQ (storedRatio (micFile ("Default")), "6");
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    EXPECT_EQ (browser->getOpenDialog()->getName(), "New Profile Source");
    answerOwnDialog (2); // Current
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    EXPECT_EQ (browser->getOpenDialog()->getName(), "Profile Name");
    answerOwnDialog (1, "Evening");
    EXPECT_EQ (storedRatio (micFile ("Evening")), "6");
    EXPECT_EQ (currentName(), "Evening");

    // From the defaults: the model takes them too.
    browser->startNewProfile();
    // "Evening" was just saved and is clean, so the overwrite question is skipped and 3 already
    // answers the source question with the defaults.
    answerOwnDialog (3);
    answerOwnDialog (1, "Plain");
    EXPECT_EQ (storedRatio (micFile ("Plain")), "9");
    EXPECT_EQ (currentName(), "Plain");
    EXPECT_EQ (model->getChildWithName (Ids::dspTree)[Ids::MIC_COMP_RATIO].toString(), "9");

    // Cancel at either question: nothing.
    browser->startNewProfile();
    // "Plain" is clean as well, so this 1 cancels the source question.
    answerOwnDialog (1);
    EXPECT_EQ (browser->getOpenDialog(), nullptr);
    EXPECT_EQ (currentName(), "Plain");
}

TEST_F (MicProfileBrowsing, ANewProfileNameIsCheckedBeforeAnyFileIsTouched)
{
    start();
    // Kept to tell later whether the existing file was written to.
    const auto headsetText = micFile ("Ravix - Headset").loadFileAsString();

    // An existing name asks first; declined, nothing is written and the name is not asked again.
    answerYes = false;
    browser->startNewProfile();
    answerOwnDialog (3);
    answerOwnDialog (1, "Ravix - Headset");
    EXPECT_EQ (questions, juce::StringArray ("File Already Exists"));
    EXPECT_EQ (micFile ("Ravix - Headset").loadFileAsString(), headsetText);
    // A declined replacement ends the whole procedure; the name dialog does not return as it does
    // after an invalid name.
    EXPECT_EQ (browser->getOpenDialog(), nullptr);
    EXPECT_EQ (currentName(), "Default");

    // Confirmed, it is replaced by the new profile.
    answerYes = true;
    browser->startNewProfile();
    answerOwnDialog (2);
    answerOwnDialog (1, "Ravix - Headset");
    EXPECT_NE (micFile ("Ravix - Headset").loadFileAsString(), headsetText);
    EXPECT_EQ (currentName(), "Ravix - Headset");

    // "?" is refused with the alert; the name is asked again with the typed text.
    const auto before = micFolder.findChildFiles (juce::File::findFiles, false).size();
    browser->startNewProfile();
    answerOwnDialog (2);
    answerOwnDialog (1, "Bad?Name");
    EXPECT_EQ (alerts, juce::StringArray ("File Could Not Be Renamed"));
    // An equal count also rules out a file written under a shortened name, such as one without the
    // "?".
    EXPECT_EQ (micFolder.findChildFiles (juce::File::findFiles, false).size(), before);
    ASSERT_NE (browser->getOpenDialog(), nullptr);
    auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getOpenDialog()->getContentComponent());
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Bad?Name");
    // Closes the name dialog so that it does not stay open past the test.
    answerOwnDialog (0);
}

// With the framework's own boxes: the message about the name comes alone and takes its OK; the
// name dialog comes back after it, with the typed name, and nothing was written.
TEST_F (MicProfileBrowsing, AnInvalidNameShowsItsMessageFirstAndTheNameDialogAfterItsOk)
{
    start();
    const auto before = micFolder.findChildFiles (juce::File::findFiles, false).size();
    // An empty handler lets the real message box appear. The fixture's recording handler is kept
    // so that it can be put back at the end.
    const auto previousAlerts = LibraryAlerts::setHandler ({});
    browser->startNewProfile();
    answerOwnDialog (2); // Current
    answerOwnDialog (1, "Bad:Name");

    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr) << "the message is not the window in front";
    EXPECT_EQ (box->getName(), "File Could Not Be Renamed");
    // The name dialog may be gone or merely hidden at this point; either way it must not compete
    // with the message.
    EXPECT_TRUE (browser->getOpenDialog() == nullptr || ! browser->getOpenDialog()->isVisible())
        << "the name dialog is back before the message was read";
    // The loop keeps the last text button it finds, which is enough for a message whose only
    // button is OK.
    juce::Button* ok = nullptr;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            ok = button;
    ASSERT_NE (ok, nullptr);
    EXPECT_TRUE (clickThroughItsWindow (*ok));
    // The modal component is asked for again, because the box may have been deleted by its own
    // click.
    EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr)
        << "the message's OK did not close it";

    ASSERT_NE (browser->getOpenDialog(), nullptr);
    auto* field = dynamic_cast<InputSelectorListTextWindow*> (browser->getOpenDialog()->getContentComponent());
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Bad:Name");
    answerOwnDialog (0);
    EXPECT_EQ (micFolder.findChildFiles (juce::File::findFiles, false).size(), before);
    LibraryAlerts::setHandler (previousAlerts);
}

TEST_F (MicProfileBrowsing, ANewProfileWhoseWriteFailsSaysSoAndKeepsTheChanges)
{
    start();
    // Held in an optional so that the block can be lifted in the middle of the test by reset.
    std::optional<UnwritableProfileFile> blocked (std::in_place, micFile ("Blocked"));
    browser->startNewProfile();
    answerOwnDialog (2); // Current
    answerOwnDialog (1, "Blocked");
    EXPECT_EQ (alerts, juce::StringArray ("Error Creating Mic Profile File!"));
    // A failed write must not make the new name the current profile.
    EXPECT_EQ (currentName(), "Default");
    blocked.reset();

    // Unsaved changes whose save fails: no new profile is asked for, the changes stay.
    alerts.clear();
    changeCompressorRatio (6);
    // Lives until the end of the test, so the save started by the overwrite question fails.
    UnwritableProfileFile profileFile (micFile ("Default"));
    browser->startNewProfile();
    answerOwnDialog (2); // Save
    EXPECT_EQ (alerts, juce::StringArray ("Error Saving Mic Profile!"));
    // The source question would be next after a successful save. Going on here would let a new
    // profile take the place of changes that were not stored.
    EXPECT_EQ (browser->getOpenDialog(), nullptr);
    EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
}

TEST_F (MicProfileBrowsing, WithoutAFolderSettingANewProfileLandsInTheMicProfilesFolder)
{
    // Must happen before start, so that the browser is built without the setting.
    UserSettings::get().removeValue (micProfilesPathKey);
    // From here on the fixture's helpers and checks work on the fallback folder.
    micFolder = getMicProfilesFolder();
    ASSERT_TRUE (micFolder.isDirectory());
    start();
    browser->startNewProfile();
    answerOwnDialog (3);
    answerOwnDialog (1, "Rootless");
    EXPECT_TRUE (micFolder.getChildFile ("Rootless.ravixMicProfile").existsAsFile());
    EXPECT_EQ (currentName(), "Rootless");
    // The fixture did not name this folder in the settings, so the test removes it itself.
    micFolder.deleteRecursively();
}

TEST_F (MicProfileBrowsing, AFolderChangeRequestSwitchesTheListAndIsAnswered)
{
    start();
    const auto other = base.getChildFile ("OtherMicProfiles");
    ASSERT_TRUE (other.createDirectory());
    ASSERT_TRUE (micFile ("Ravix - Condenser").copyFileTo (other.getChildFile ("Elsewhere.ravixMicProfile")));
    // The setting alone does not switch the list; the request through the model below does.
    UserSettings::get().setValue (micProfilesPathKey, other.getFullPathName());

    auto update = model->getChildWithName (Ids::browserUpdate);
    ASSERT_TRUE (update.isValid());
    update.setProperty (Ids::updateMicProfileBrowser, 1, nullptr);
    // The request is answered within setProperty: the 0 and the new root are there without
    // waiting, and only the listing takes time.
    EXPECT_EQ ((int) update[Ids::updateMicProfileBrowser], 0);
    EXPECT_EQ (browser->getRoot(), other);
    // The whole list is compared, so a name left over from the former folder would keep this from
    // passing.
    ASSERT_TRUE (eventually ([this] { return listedNames (*browser) == juce::StringArray ("Elsewhere"); }));

    // A file put there later shows up without asking.
    ASSERT_TRUE (micFile ("Ravix - Dynamic").copyFileTo (other.getChildFile ("Later.ravixMicProfile")));
    EXPECT_TRUE (eventually ([this] { return listedNames (*browser).contains ("Later"); }, std::chrono::seconds (10)));
}

TEST_F (MicProfileBrowsing, ThePanelMarksTheLoadedProfileWhileItIsDirty)
{
    start();
    // The bounds checked below all follow from this size of 300 by 420.
    browser->setSize (300, 420);
    changeCompressorRatio (2);
    ASSERT_TRUE (UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty));
    // Lets the change of state reach the panel before the picture is taken.
    settle();
    const auto image = browser->createComponentSnapshot (browser->getLocalBounds());
    writeScreenshot (image, "library", "mic_profiles");

    // The frame, the header and the button bar stand where the layout puts them.
    EXPECT_EQ (image.getPixelAt (0, 200), juce::Colour (0xff59b1b6));
    EXPECT_EQ (browser->getHeaderLabel().getBounds(), juce::Rectangle<int> (2, 2, 296, 40));
    // The bar leaves 4 at each side, 300 - 8 = 292, and ends at 386 + 30 = 416, 4 above the bottom
    // edge.
    EXPECT_EQ (browser->getButtonBar().getBounds(), juce::Rectangle<int> (4, 386, 292, 30));
    // The list starts 3 below the header, which ends at 42, and stops at 45 + 338 = 383, 3 above
    // the button bar.
    EXPECT_EQ (browser->getListView().getBounds(), juce::Rectangle<int> (4, 45, 289, 338));
    // At this height 11 whole rows fit, 11 x 29 = 319 of 338, and a twelfth is cut off.
    EXPECT_EQ (browser->getListView().getRowHeight(), 29);
}
