#pragma once

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/LibraryAlerts.h"
#include "library/MicProfileManager.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// Each test gets a home of its own with fresh settings and a mic profiles folder named in them
// (not yet made), and reads the library's alerts instead of showing them.
class MicProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = home.getFolder();
        folder = base.getChildFile ("MicProfiles");
        UserSettings::get().setValue ("micProfilesPath", folder.getFullPathName());
        LibraryAlerts::setHandler ([this] (const juce::String& title, const juce::String& message) {
            alerts.add (title);
            alertMessages.add (message);
        });
        previousWarnings = AppFolders::setWarningHandler (
            [this] (const juce::String& title, const juce::String&) { warnings.add (title); });
    }

    void TearDown() override
    {
        LibraryAlerts::setHandler ({});
        AppFolders::setWarningHandler (previousWarnings);
    }

    // A model root with the mic trees; the manager gives them their values.
    static std::shared_ptr<juce::ValueTree> makeModel()
    {
        auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        root->getOrCreateChildWithName (Ids::dspTree, nullptr);
        root->getOrCreateChildWithName (Ids::setupTree, nullptr);
        return root;
    }

    static juce::File writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // A mic profile file of one "dspTree" and one "setupTree" child with the given attributes.
    static juce::File writeProfile (const juce::File& file, const juce::String& dspAttributes,
                                    const juce::String& setupAttributes = "MIC_TYPE=\"1\"")
    {
        return writeText (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MicProfileTree>\r\n"
                                "  <dspTreeMicProfile "
                                    + dspAttributes + "/>\r\n  <setupTreeMicProfile " + setupAttributes
                                    + "/>\r\n  <micProfileUIMicProfile eqAdvanced=\"1\"/>\r\n</MicProfileTree>\r\n");
    }

    // A path below an ordinary file: nothing can be created there, on every platform and user.
    juce::File unwritableFolder() const
    {
        const auto blocker = writeText (base.getChildFile ("blocker"), "a file, not a folder");
        return blocker.getChildFile ("MicProfiles");
    }

    bool isDirtySetting() const { return UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty, false); }

    TemporaryHome home;
    juce::File base;
    juce::File folder;
    juce::StringArray alerts;
    juce::StringArray alertMessages;
    juce::StringArray warnings;
    AppFolders::WarningHandler previousWarnings;
};
