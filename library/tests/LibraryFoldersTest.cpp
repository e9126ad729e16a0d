/*
 * Drives a BrowserComponent through changes of the library folders in the settings. A test builds
 * the browser first, changes the settings, and then sets "updateBrowser" to "1" in the shared
 * model; the browser switches its trees, writes "0" back and asks whether old files should move.
 * The tests answer that prompt through its option buttons and check the files, the trees and the
 * recorded alert titles. The browser has to exist before the settings change, since it must know
 * the old folders to offer a move.
 */
#include "LibraryTestSupport.h"

#include "library/BrowserComponent.h"
#include "testing/ChangeCounter.h"
#include "testing/ProgramEnvironment.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"

namespace
{
// The reference is not read again in these tests; the call that initialises it is what counts.
const auto& foldersEnvironment = programEnvironment<LookTestEnvironment>();

class FoldersTest : public LibraryTest
{
protected:
    // The model starts without children, so this works only once a BrowserComponent has added
    // "browserUpdate" to it. The request is handled inside setProperty, which lets tests check the
    // outcome on the next line.
    void requestUpdate()
    {
        update = model->getChildWithName ("browserUpdate");
        update.setProperty ("updateBrowser", "1", nullptr);
    }

    // What the global settings dialog does after the user chose another samples folder.
    void pointSamplesTo (const juce::File& folder)
    {
        // The path has to be stored before the request, which is handled at once and reads the
        // settings as they are then.
        UserSettings::get().setValue (SettingKeys::samplesPath, folder.getFullPathName());
        requestUpdate();
    }

    // Gives nullptr both when no dialog is open and when the open one holds something other than
    // the yes/no panel.
    RAVIXBinaryOptionDialogWindow* prompt (BrowserComponent& browser)
    {
        auto* dialog = browser.getOpenDialog();
        return dialog != nullptr ? dynamic_cast<RAVIXBinaryOptionDialogWindow*> (dialog->getContentComponent())
                                 : nullptr;
    }

    // Answers the open prompt with the option (0 "Yes", 1 "No") and waits until it is gone.
    bool answer (BrowserComponent& browser, int option)
    {
        auto* panel = prompt (browser);
        if (panel == nullptr)
            return false;
        // The next prompt may take the same address: watch this one's deletion.
        juce::Component::SafePointer<juce::DialogWindow> dialog (browser.getOpenDialog());
        panel->getOptionButton (option).triggerClick();
        return eventually ([&] { return dialog == nullptr; });
    }

    // Only the direct children are listed, as deleteRecursively takes whatever is below them. The
    // folder itself stays.
    static void empty (const juce::File& folder)
    {
        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            child.deleteRecursively();
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    // A ValueTree is a handle to shared data, so after requestUpdate this shows what the browser
    // wrote back.
    juce::ValueTree update;
};
} // namespace

TEST_F (FoldersTest, YesMovesTheOldSamplesIntoTheNewFolder)
{
    BrowserComponent browser (model);
    const auto oldSamples = getSamplesFolder();
    writeWav (oldSamples.getChildFile ("a.wav"));
    writeWav (oldSamples.getChildFile ("b.wav"));
    const auto newSamples = base.getChildFile ("NewSamples");
    writeText (newSamples.getChildFile ("a.wav"), "older"); // replaced by the moved file

    pointSamplesTo (newSamples);
    EXPECT_EQ (update["updateBrowser"].toString(), "0");
    EXPECT_EQ (browser.getSamplesTree().getRoot(), newSamples);
    EXPECT_TRUE (browser.getWatcher().getWatchedFolders().contains (newSamples));
    auto* panel = prompt (browser);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getTitleLabel().getText(), "Move Files");
    EXPECT_EQ (panel->getMessageLabel().getText(),
               "There are files contained in the old sample directory. Would you like to move them?");

    ASSERT_TRUE (answer (browser, 0));
    EXPECT_EQ (browser.getOpenDialog(), nullptr);
    for (const char* name : { "a.wav", "b.wav" })
    {
        EXPECT_FALSE (oldSamples.getChildFile (name).exists()) << name;
        // The "older" text has 5 bytes, while writeWav stores 4800 samples of 2 bytes, 9600 bytes
        // after the header. More than 44 bytes therefore means that the moved audio is there and
        // not the old text.
        EXPECT_GT (newSamples.getChildFile (name).getSize(), 44) << name;
    }
    EXPECT_TRUE (alerts.isEmpty());
}

TEST_F (FoldersTest, SeveralFoldersPromptOneAfterAnother)
{
    BrowserComponent browser (model);
    const auto oldSamples = getSamplesFolder();
    const auto oldPresets = getPresetsFolder();
    // Cleared so that p.preset is the only thing there to move.
    empty (oldPresets);
    writeText (oldSamples.getChildFile ("s.wav"));
    writeText (oldPresets.getChildFile ("p.preset"));
    // Both paths change before the single request, so one update has to lead to two prompts,
    // samples first.
    UserSettings::get().setValue (SettingKeys::samplesPath, base.getChildFile ("S2").getFullPathName());
    UserSettings::get().setValue (SettingKeys::presetPath, base.getChildFile ("P2").getFullPathName());
    requestUpdate();

    ASSERT_NE (prompt (browser), nullptr);
    EXPECT_TRUE (prompt (browser)->getMessageLabel().getText().contains ("sample"));
    ASSERT_TRUE (answer (browser, 1)); // "No": nothing moves
    EXPECT_TRUE (oldSamples.getChildFile ("s.wav").existsAsFile());

    // The second prompt need not be open yet when the first is gone, so it is waited for.
    ASSERT_TRUE (eventually ([&] { return prompt (browser) != nullptr; }));
    EXPECT_TRUE (prompt (browser)->getMessageLabel().getText().contains ("preset"));
    ASSERT_TRUE (answer (browser, 0));
    EXPECT_TRUE (base.getChildFile ("P2/p.preset").existsAsFile());
    // Gives an unexpected third prompt time to open before its absence is checked.
    settle();
    EXPECT_EQ (browser.getOpenDialog(), nullptr);
}

TEST_F (FoldersTest, AnEmptyOldFolderOrNoChangeShowsNoPrompt)
{
    BrowserComponent browser (model);
    empty (getPresetsFolder());
    const auto newPresets = base.getChildFile ("OtherPresets");
    UserSettings::get().setValue (SettingKeys::presetPath, newPresets.getFullPathName());
    requestUpdate();
    EXPECT_EQ (browser.getOpenDialog(), nullptr);
    EXPECT_EQ (browser.getPresetsTree().getRoot(), newPresets);

    // Nothing changed: no prompt, the samples tree read again, "0" written back.
    auto& list = browser.getSamplesTree().getFileList();
    // The first reading must be over before the counter is attached, or its own change messages
    // would be counted as the new reading.
    ASSERT_TRUE (eventually ([&] { return ! list.isStillLoading(); }));
    settle();
    ChangeCounter readings;
    list.addChangeListener (&readings);
    // A ValueTree reports a property only when its value differs. This "1" is noticed because the
    // earlier request left "0" there.
    update.setProperty ("updateBrowser", "1", nullptr);
    settle();
    // The counter is destroyed before the browser, so the list must not keep a pointer to it.
    list.removeChangeListener (&readings);
    EXPECT_GT (readings.calls, 0);
    EXPECT_EQ (browser.getOpenDialog(), nullptr);
    EXPECT_EQ (update["updateBrowser"].toString(), "0");
}

TEST_F (FoldersTest, AFileMadeFromOutsideAppearsInTheSamplesTree)
{
    BrowserComponent browser (model);
    auto& list = browser.getSamplesTree().getFileList();
    // With the first listing complete and the folder still empty, the file can only show up
    // through a later reading.
    ASSERT_TRUE (eventually ([&] { return ! list.isStillLoading(); }));
    writeWav (getSamplesFolder().getChildFile ("outside.wav"));
    EXPECT_TRUE (
        eventually ([&] { return list.getNumFiles() == 1 && list.getFile (0).getFileName() == "outside.wav"; }));
}

TEST_F (FoldersTest, WhatCannotBeMovedGetsItsOwnMessageAndTheRestMoves)
{
    // A file stands where the moved folder "Drums" would go.
    const auto newSamples = base.getChildFile ("Moved");
    writeText (newSamples.getChildFile ("Drums"), "a file where the folder goes");
    const auto oldSamples = getSamplesFolder();
    for (const char* name : { "Drums/kick.wav", "loose.wav" })
        writeWav (oldSamples.getChildFile (name));
    BrowserComponent browser (model);

    pointSamplesTo (newSamples);
    ASSERT_TRUE (answer (browser, 0));
    EXPECT_TRUE (newSamples.getChildFile ("loose.wav").existsAsFile());
    EXPECT_TRUE (oldSamples.getChildFile ("Drums/kick.wav").existsAsFile());
    // Three entries were to move: "Drums", "Drums/kick.wav" and "loose.wav". Only the last one
    // can, and the other two bring one message each.
    EXPECT_EQ (alerts, juce::StringArray ("File Could Not Be Moved", "File Could Not Be Moved"));
}
