/*
 * Runs UserSettings against a real settings file in a temporary home and checks both the values it
 * returns and the content on the disk. A shared fixture closes the settings around each test and
 * collects warnings in a list. The tests cover damaged files, a save that cannot succeed and saves
 * that are held back; closing and reopening is how they force a write and a new read.
 */
#include "core/AppFolders.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
const auto& userSettingsEnvironment = programEnvironment<JuceTestEnvironment>();

class SettingsInTemporaryHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserSettings::close();
        // The handler captures this, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousHandler = AppFolders::setWarningHandler (
            [this] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); });
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory().wasOk());
    }

    void TearDown() override
    {
        // Closing can itself report a failed save, so it comes before the handler is swapped back.
        UserSettings::close();
        AppFolders::setWarningHandler (previousHandler);
    }

    TemporaryHome home;
    // Initialised after home, as members follow their declaration order; keep it below so the path
    // is looked up while the temporary home is in place.
    juce::File settingsFile = UserSettings::getStorageOptions().getDefaultFile();
    juce::StringArray warnings;
    AppFolders::WarningHandler previousHandler;
};

juce::String deeplyNested (int depth)
{
    return juce::String::repeatedString ("<VALUE>", depth) + juce::String::repeatedString ("</VALUE>", depth);
}
} // namespace

TEST_F (SettingsInTemporaryHome, AnUnreadableFileIsMovedAsideTheUserToldOnceAndDefaultsUsed)
{
    // The last case repeats a 25-character element 60,000 times, about 1.5 million characters of
    // otherwise valid XML.
    const struct
    {
        const char* what;
        juce::String content;
    } cases[] {
        { "nested 30,000 deep (a crash at every start before)",
          "<PROPERTIES>" + deeplyNested (30000) + "</PROPERTIES>" },
        { "cut off", "<PROPERTIES><VALUE name=\"languageCode\" val=\"ZH\"/>" },
        { "another file's XML", "<KEYMAPPINGS/>" },
        { "far larger than any settings file",
          "<PROPERTIES>" + juce::String::repeatedString ("<VALUE name=\"k\" val=\"v\"/>", 60000) + "</PROPERTIES>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        warnings.clear();
        ASSERT_TRUE (settingsFile.replaceWithText (c.content));
        UserSettings::open();
        // The cut-off file does contain ZH, so getting EN shows that no value is taken from a
        // damaged file.
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::languageCode, "EN"), "EN");
        ASSERT_EQ (warnings.size(), 1) << warnings.joinIntoString ("\n");
        const auto aside = settingsFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged");
        ASSERT_EQ (aside.size(), 1);
        EXPECT_EQ (aside[0].loadFileAsString(), c.content); // moved whole, never deleted
        EXPECT_TRUE (warnings[0].contains (aside[0].getFullPathName())) << warnings[0];

        UserSettings::get().setValue (SettingKeys::languageCode, "ZH");
        UserSettings::close();
        UserSettings::open();
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::languageCode), "ZH"); // a fresh file works again
        EXPECT_EQ (warnings.size(), 1);
        UserSettings::close();
        // Leaves the folder without a damaged file, as the next round expects to find exactly one.
        aside[0].deleteFile();
    }
}

TEST_F (SettingsInTemporaryHome, AFailedSaveIsReportedAndTheOldFileKept)
{
    UserSettings::get().setValue (SettingKeys::languageCode, "ZH");
    UserSettings::close();
    const auto saved = settingsFile.loadFileAsString();

    // A file in place of the folder makes every save fail.
    const auto folder = settingsFile.getParentDirectory();
    const auto movedFolder = folder.getSiblingFile ("moved");
    UserSettings::open();
    // The change is made in memory while the folder is still there, which leaves the write to
    // close, after the folder has been moved away.
    UserSettings::get().setValue (SettingKeys::languageCode, "EN");
    ASSERT_TRUE (folder.moveFileTo (movedFolder));
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    UserSettings::close();
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].startsWith ("Failed to Save Settings")) << warnings[0];

    ASSERT_TRUE (folder.deleteFile() && movedFolder.moveFileTo (folder));
    EXPECT_EQ (settingsFile.loadFileAsString(), saved);
}

// A choice is on the disk as soon as it is saved; while saves are held back (the window being
// built), several choices reach the disk together in the first save after the last hold went.
TEST_F (SettingsInTemporaryHome, HeldBackSavesReachTheDiskTogetherAfterTheLastHoldGoes)
{
    // A separate PropertiesFile reads the file afresh, so unsaved values in UserSettings cannot
    // show up; a key that is absent gives an empty string.
    auto onDisk = [this] (const juce::String& key) {
        return juce::PropertiesFile (settingsFile, UserSettings::getStorageOptions()).getValue (key);
    };
    UserSettings::get().setValue (SettingKeys::languageCode, "ZH");
    EXPECT_TRUE (UserSettings::save());
    EXPECT_EQ (onDisk (SettingKeys::languageCode), "ZH");

    {
        const UserSettings::SavesHeldBack outer;
        {
            const UserSettings::SavesHeldBack inner;
            UserSettings::get().setValue (SettingKeys::languageCode, "DE");
            // A held-back save reports success although nothing has been written yet.
            EXPECT_TRUE (UserSettings::save());
        }
        UserSettings::get().setValue (SettingKeys::profilePath, "/profiles");
        EXPECT_TRUE (UserSettings::save());
        // The inner hold is gone but the outer one still counts, so both new values stay off the
        // disk.
        EXPECT_EQ (onDisk (SettingKeys::languageCode), "ZH");
        EXPECT_EQ (onDisk (SettingKeys::profilePath), "");
    }
    EXPECT_EQ (onDisk (SettingKeys::languageCode), "ZH");
    EXPECT_TRUE (UserSettings::save());
    EXPECT_EQ (onDisk (SettingKeys::languageCode), "DE");
    EXPECT_EQ (onDisk (SettingKeys::profilePath), "/profiles");
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}
