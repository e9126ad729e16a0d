#pragma once

#include "LibraryTestSupport.h"

#include "core/DefaultFiles.h"
#include "core/Identifiers.h"
#include "library/MicProfileBrowserComponent.h"
#include "library/MicProfileManager.h"
#include "library/UnsavedMicProfileChangesDialogWindowOwner.h"

#include <memory>

#if JUCE_WINDOWS
#include <windows.h>
#endif

// Keeps a profile file from being written while it lives: on Windows the file is held open
// without sharing; elsewhere a folder that is not empty stands in its place.
class UnwritableProfileFile
{
public:
    explicit UnwritableProfileFile (const juce::File& file)
    {
        file.deleteFile();
#if JUCE_WINDOWS
        file.replaceWithText ("held open");
        // The browser's listing may have it open for a moment.
        EXPECT_TRUE (eventually ([this, &file] {
            handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        }));
#else
        EXPECT_TRUE (file.getChildFile ("keeps the folder").create().wasOk());
#endif
    }

    ~UnwritableProfileFile()
    {
#if JUCE_WINDOWS
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle (handle);
#endif
    }

    UnwritableProfileFile (const UnwritableProfileFile&) = delete;
    UnwritableProfileFile& operator= (const UnwritableProfileFile&) = delete;

private:
#if JUCE_WINDOWS
    HANDLE handle = INVALID_HANDLE_VALUE;
#endif
};

// A mic profiles folder of its own holding the six built-in profiles, the manager started on it
// (which makes and loads "Default") and the browser over it. Alerts are recorded, questions
// answered with answerYes, and a Save As writes the file saveAsName names (none when empty).
class MicProfileBrowsing : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        alerts.clear();
        questions.clear();
        chooserCalls.clear();
        answerYes = true;
        micFolder = base.getChildFile ("MicProfiles");
        UserSettings::get().setValue (micProfilesPathKey, micFolder.getFullPathName());
        for (auto* key : micProfileKeys())
            UserSettings::get().removeValue (key);
        micFolder.createDirectory();
        DefaultFiles::writeDefaultMicProfiles (micFolder);
        previousQuestions = LibraryAlerts::setQuestionHandler ([this] (const juce::String& title, const juce::String&) {
            questions.add (title);
            return answerYes;
        });
        previousChooser = UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (
            [this] (const juce::File& folder, const juce::String& pattern) {
            chooserCalls.add (folder.getFullPathName() + "|" + pattern);
            return saveAsName.isEmpty() ? juce::File() : folder.getChildFile (saveAsName + ".ravixMicProfile");
        });
    }

    void TearDown() override
    {
        browser.reset();
        manager.reset();
        LibraryAlerts::setQuestionHandler (previousQuestions);
        UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (previousChooser);
        for (auto* key : micProfileKeys())
            UserSettings::get().removeValue (key);
        UserSettings::get().removeValue (micProfilesPathKey);
        LibraryTest::TearDown();
    }

    static std::vector<const char*> micProfileKeys()
    {
        return { SettingKeys::LastLoadedMicProfile, SettingKeys::LastLoadedMicProfileFullPath,
                 SettingKeys::isMicProfileDirty };
    }

    // The manager on the model, then the browser once its first listing is complete.
    void start (const juce::FileFilter* filter = nullptr)
    {
        manager = std::make_unique<MicProfileManager> (model);
        browser = std::make_unique<MicProfileBrowserComponent> (micFolder, *manager,
                                                                filter != nullptr ? filter : &micProfileFilter, model);
        browser->setSize (320, 560);
        ASSERT_TRUE (eventually ([this] { return browser->hasCompleteListing(); }));
    }

    juce::File micFile (const juce::String& name) const { return micFolder.getChildFile (name + ".ravixMicProfile"); }

    // Reads the folder again and waits for the complete listing.
    void relist()
    {
        browser->refresh();
        ASSERT_TRUE (eventually ([this] { return ! browser->getFileList().isStillLoading(); }));
        settle();
    }

    void select (const juce::String& name)
    {
        browser->selectFile (micFile (name));
        settle();
    }

    juce::String selectedName() const
    {
        const auto& selected = browser->getSelectedFiles();
        return selected.isEmpty() ? juce::String() : selected.getFirst().getFileNameWithoutExtension();
    }

    juce::String currentName() const { return manager->getCurrentProfile()->getName(); }

    // A change of a mic setting, which makes the current profile dirty.
    void changeCompressorRatio (int ratio)
    {
        model->getOrCreateChildWithName (Ids::dspTree, nullptr).setProperty (Ids::MIC_COMP_RATIO, ratio, nullptr);
    }

    // The compressor ratio a profile file holds, as text; empty when the file is unreadable.
    static juce::String storedRatio (const juce::File& file)
    {
        if (auto xml = juce::parseXML (file))
            if (auto* dsp = xml->getChildByName ("dspTreeMicProfile"))
                return dsp->getStringAttribute ("MIC_COMP_RATIO");
        return {};
    }

    // Answers the dialog the browser's dialog owner shows.
    void answerOwner (int result)
    {
        auto* owner = browser->getDialogOwner();
        ASSERT_NE (owner, nullptr);
        ASSERT_NE (owner->getDialogWindow(), nullptr);
        owner->getDialogWindow()->exitModalState (result);
        settle (100);
    }

    // Answers the browser's own open question, typing the name first when given.
    void answerOwnDialog (int result, const juce::String& typed = {});

    static inline const char* micProfilesPathKey = "micProfilesPath";

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    juce::File micFolder;
    juce::WildcardFileFilter micProfileFilter { "*.ravixMicProfile", {}, "All Ravix Mic Profile Files" };
    std::unique_ptr<MicProfileManager> manager;
    std::unique_ptr<MicProfileBrowserComponent> browser;
    juce::StringArray questions, chooserCalls;
    bool answerYes = true;
    juce::String saveAsName;
    LibraryAlerts::Question previousQuestions;
    UnsavedMicProfileChangesDialogWindowOwner::SaveAsChooser previousChooser;
};

inline void MicProfileBrowsing::answerOwnDialog (int result, const juce::String& typed)
{
    auto* dialog = browser->getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    answerDialog (*dialog, result, typed);
}
