/*
 * Checks where the application keeps its settings, language packs, profiles, presets and icons,
 * and how the built-in files are seeded into those folders. The tests share a fixture that points
 * everything at a temporary home, collects warnings in a list and swaps the icon drawing for a
 * painted square. Most tests plant a state on disk or in the settings, run one of the seeding or
 * folder calls, then compare files, stored paths and the number of warnings. The later tests cover
 * the file writing underneath: replacing a file whole, being killed in the middle of a save, and
 * flushing to the disk afterwards.
 */
#include "core/AppFolders.h"
#include "core/RegularFile.h"
#include "core/DefaultFiles.h"
#include "core/EmbeddedResources.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"
#include "testing/DefaultFolders.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
// Bound at namespace scope, so the environment is asked for during static initialisation, ahead of
// the tests below.
const auto& appFoldersEnvironment = programEnvironment<JuceTestEnvironment>();

// Collects the names the lookup does not know instead of stopping at the first, so one failed run
// reports the whole gap.
juce::StringArray missingResources (const juce::StringArray& names)
{
    juce::StringArray missing;
    for (const auto& name : names)
    {
        // Only the returned pointer counts here; the size is an output the lookup requires.
        int size = 0;
        if (EmbeddedResources::find (name.toRawUTF8(), size) == nullptr)
            missing.add (name);
    }
    return missing;
}

// Works on whatever can be walked with a range-for: nameOf turns each entry into its string, so
// profiles and microphone profiles go through the same code although their lists are separate.
template <typename List, typename NameOf>
juce::StringArray resourceNames (const List& list, NameOf nameOf)
{
    juce::StringArray names;
    for (const auto& entry : list)
        names.add (nameOf (entry));
    return names;
}

::testing::AssertionResult allEmbedded (const juce::StringArray& names)
{
    // The failure text lists every missing name. An empty input list counts as success, so this
    // vouches only for names the list really holds.
    if (const auto missing = missingResources (names); ! missing.isEmpty())
        return ::testing::AssertionFailure() << "embedded resources missing: " << missing.joinIntoString (", ");
    return ::testing::AssertionSuccess();
}

juce::StringArray profileResources()
{
    return resourceNames (DefaultFiles::profiles(), [] (const auto& b) { return b.resourceName; });
}

juce::StringArray micProfileResources()
{
    return resourceNames (DefaultFiles::micProfiles(), [] (const auto& b) { return b.resourceName; });
}

// Gives each test its own home folder and its own empty warning list, because gtest builds a new
// fixture object per test. The warning handler and the icon renderer are set outside the object,
// so whatever SetUp installs has to be taken out again by TearDown.
class FoldersInTemporaryHome : public ::testing::Test
{
protected:
    // A square of every opacity and colour, so that the stored pixels are worth comparing.
    static juce::Image standInIcon (int size)
    {
        // At the 128 pixels used below, the three colour values still fit a byte: the last pixel
        // (127, 127) gives 254 for each. The opacity wraps instead: 127 * 7 + 127 * 3 = 1270, and
        // 1270 % 256 = 246.
        juce::Image image (juce::Image::ARGB, size, size, true);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixelAt (x, y,
                                  juce::Colour ((juce::uint8) (x * 2), (juce::uint8) (y * 2), (juce::uint8) (x + y),
                                                (juce::uint8) ((x * 7 + y * 3) % 256)));
        return image;
    }

    void SetUp() override
    {
        // The temporary home is a member and so already exists here. Closing first lets go of
        // settings a previous user may have left open, so that opening starts from this home.
        UserSettings::close();
        UserSettings::open();
        // The handler captures this fixture, so it must be replaced before the fixture is
        // destroyed; TearDown puts the previous one back. Title and text are joined with a colon,
        // which is the form the tests compare against.
        previousHandler = AppFolders::setWarningHandler (
            [this] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); });
        // Drawing the SVG is the GUI's (its own test covers it); a filled square of the asked
        // size stands in, so the seeding's names, format and size are what is checked here.
        DefaultFiles::setIconRenderer ([] (const char*, int size) { return standInIcon (size); });
    }

    void TearDown() override
    {
        DefaultFiles::setIconRenderer ({});
        AppFolders::setWarningHandler (previousHandler);
        // Closed while the temporary home still stands: members are destroyed only after TearDown
        // returns.
        UserSettings::close();
    }

    // An empty relative path gives the Documents folder itself, which several tests rely on.
    juce::File documents (const juce::String& relative) const
    {
        return home.getFolder().getChildFile ("Documents").getChildFile (relative);
    }

    TemporaryHome home;
    juce::StringArray warnings;
    AppFolders::WarningHandler previousHandler;
};
} // namespace

// The settings file and the language packs must sit in the same folder below the home, whether the
// path comes from AppFolders, the open settings or a newly made TranslationManager.
TEST_F (FoldersInTemporaryHome, SettingsAndApplicationDataShareOneFolder)
{
    const auto appData = AppFolders::getAppDataLocation();
    EXPECT_TRUE (appData.isAChildOf (home.getFolder()));
    EXPECT_EQ (UserSettings::get().getFile(), appData.getChildFile ("Ravix.settings"));
    EXPECT_EQ (AppFolders::getLanguagePacksLocation(), appData.getChildFile ("LanguagePacks"));
    EXPECT_EQ (TranslationManager().getPackFolder(), appData.getChildFile ("LanguagePacks"));

    UserSettings::get().setValue (SettingKeys::languageCode, "ZH");
    // Closing has to put the value on disk, and the get() after it has to work without another
    // open(): the file is looked for first, then the value is read back.
    UserSettings::close();
    EXPECT_TRUE (appData.getChildFile ("Ravix.settings").existsAsFile());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::languageCode), "ZH");
}

// The empty argument stands for a start without a stored profile path; a later test passes the
// stored path instead.
TEST_F (FoldersInTemporaryHome, FirstStartCreatesFoldersAndStoresAbsolutePaths)
{
    DefaultFiles::createDefaultFolders ({});
    expectDefaultFolders (documents (""));
    EXPECT_TRUE (AppFolders::getAppDataLocation().isDirectory());
}

// The default files a first run writes ahead, on a thread, are those the default folders
// would have written: the built-in bytes, a file the user already has left alone.
TEST_F (FoldersInTemporaryHome, FirstRunFilesWrittenAheadAreThoseOfTheDefaultFolders)
{
    // Planted before either writer runs, with text that no built-in profile holds, so an overwrite
    // by the early thread or by the folder creation would show.
    const auto kept = documents ("Ravix/Profiles/Sleep.ravix");
    ASSERT_TRUE (kept.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (kept.replaceWithText ("mine"));

    DefaultFiles::startWritingFirstRunFiles();
    // No wait stands between this call and the checks, so the files must be complete by the time
    // it returns, whichever of the two calls wrote them.
    DefaultFiles::createDefaultFolders ({});
    expectDefaultFolders (documents (""));
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");

    // Compares all bytes using the size from the lookup, since an archive may contain zero bytes.
    // An unknown resource or an unreadable file gives false, so two absent things cannot pass as
    // equal.
    const auto holdsResource = [] (const juce::File& file, const char* resource) {
        int size = 0;
        const char* data = EmbeddedResources::find (resource, size);
        juce::MemoryBlock stored;
        return data != nullptr && file.loadFileAsData (stored) && stored == juce::MemoryBlock (data, (size_t) size);
    };
    for (const auto& builtIn : DefaultFiles::profiles())
    {
        // This one holds the user's text on purpose and would fail the byte comparison; it is
        // checked at the end.
        if (juce::String (builtIn.fileName) != "Sleep.ravix")
        {
            EXPECT_TRUE (
                holdsResource (documents ("Ravix/Profiles").getChildFile (builtIn.fileName), builtIn.resourceName))
                << builtIn.fileName;
        }
    }
    for (const auto& builtIn : DefaultFiles::micProfiles())
        EXPECT_TRUE (
            holdsResource (documents ("Ravix/MicProfiles").getChildFile (builtIn.fileName), builtIn.resourceName))
            << builtIn.fileName;
    // Presets are listed by resource name alone, so the file name is derived: "Big_Verb_preset" is
    // looked for as "Big Verb.preset".
    for (const char* resource : DefaultFiles::presetResources())
        EXPECT_TRUE (holdsResource (documents ("Ravix/Presets").getChildFile (DefaultFiles::presetFileName (resource)),
                                    resource))
            << resource;
    EXPECT_EQ (kept.loadFileAsString(), "mine");
}

// With the first-connect setting off, neither the early writer nor the folder creation may touch
// the disk, yet the profile and sample paths still get their default values.
TEST_F (FoldersInTemporaryHome, WithoutFirstConnectOnlyThePathsAreFilledIn)
{
    UserSettings::get().setValue (SettingKeys::firstConnect, false);
    DefaultFiles::startWritingFirstRunFiles();
    DefaultFiles::createDefaultFolders ({});
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::profilePath), documents ("Ravix/Profiles").getFullPathName());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::samplesPath), documents ("Ravix/Samples").getFullPathName());
    // Testing the parent folder covers everything below it at once, including files the early
    // writer could have made.
    EXPECT_FALSE (documents ("Ravix").exists());
    // Asks for the key and not its value: the icon path must not be stored at all.
    EXPECT_FALSE (UserSettings::get().containsKey (SettingKeys::iconPath));
}

// A plain file in the place of the parent folder makes creation fail without depending on
// permissions, which a privileged user would bypass.
TEST_F (FoldersInTemporaryHome, FolderThatCannotBeCreatedWarnsOncePerRun)
{
    const auto blocker = home.getFolder().getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    UserSettings::get().setValue (SettingKeys::profilePath, blocker.getChildFile ("Profiles").getFullPathName());

    // The configured path comes back even though the folder could not be made, so callers still
    // get the user's choice.
    EXPECT_EQ (getProfilesFolder(), blocker.getChildFile ("Profiles"));
    // Asked a second time only for the side effect: the same failure must not add a second
    // warning.
    getProfilesFolder();
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].startsWith ("Failed to Create Directory: Ravix Application was unable to create "));
    EXPECT_TRUE (warnings[0].contains (blocker.getChildFile ("Profiles").getFullPathName()));

    // The presets folder is created silently.
    UserSettings::get().setValue (SettingKeys::presetPath, blocker.getChildFile ("Presets").getFullPathName());
    // Fails for the same reason as the profiles folder, so an unchanged count proves the silence.
    getPresetsFolder();
    EXPECT_EQ (warnings.size(), 1);
}

// Many failures in one run must reach the user as a single message that still names each folder.
TEST_F (FoldersInTemporaryHome, AFirstRunThatCannotWriteGivesOneMessageNamingWhatFailed)
{
    // Documents cannot hold folders: every folder and default file of a first run fails. The
    // files written ahead fail silently: the folders warn.
    ASSERT_TRUE (documents ("").replaceWithText ("x"));
    DefaultFiles::startWritingFirstRunFiles();
    {
        // Holds warnings back for as long as it lives. The inner braces end its life, and only
        // then may the one message arrive; inside them the list must stay empty.
        const AppFolders::GatheredWarnings oneMessage;
        DefaultFiles::createDefaultFolders ({});
        getSamplesFolder();
        getProfilesFolder();
        EXPECT_TRUE (warnings.isEmpty());
    }
    ASSERT_EQ (warnings.size(), 1) << warnings.joinIntoString ("\n---\n");
    // All four paths are searched for in the same text, so a message with only the first or last
    // failure would not pass.
    for (const char* folder : { "Ravix/Samples", "Ravix/Profiles", "Ravix/MicProfiles", "Ravix/Icons" })
        EXPECT_TRUE (warnings[0].contains (documents (folder).getFullPathName())) << folder;
    EXPECT_TRUE (warnings[0].contains ("default user profiles"));
    getSamplesFolder(); // warned once this run already
    EXPECT_EQ (warnings.size(), 1);
    documents ("").deleteFile();
}

TEST_F (FoldersInTemporaryHome, WriteDataToFileReplacesOnlyWithCompleteContent)
{
    const auto file = home.getFolder().getChildFile ("data.bin");
    // These 26 characters are longer than the five bytes that replace them, so a write that failed
    // to shorten the file would leave a visible tail.
    ASSERT_TRUE (file.replaceWithText ("old content that is longer"));
    // The zero and the 0xFF byte would be lost or changed if the data were handled as text. The
    // array has no terminator, so sizeof gives exactly five.
    const char bytes[] = { 'n', 'e', 'w', 0, '\xff' };
    ASSERT_TRUE (writeDataToFile (file, bytes, sizeof (bytes)));
    juce::MemoryBlock read;
    file.loadFileAsData (read);
    EXPECT_EQ (read, juce::MemoryBlock (bytes, sizeof (bytes)));
    // The count does not descend into subfolders, so the settings folder does not disturb it; a
    // leftover sibling would make it two.
    EXPECT_EQ (home.getFolder().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind

    // An empty block, as an empty archive entry gives: no data pointer (undefined behaviour
    // that the sanitizer build stopped at before).
    const juce::MemoryBlock empty;
    // Writing nothing is a valid save: the call succeeds and the earlier content is gone.
    ASSERT_TRUE (writeDataToFile (file, empty.getData(), empty.getSize()));
    EXPECT_EQ (file.getSize(), 0);

    const auto folder = home.getFolder().getChildFile ("a-folder");
    folder.createDirectory();
    // A folder cannot be replaced by a file: the call reports failure and the folder stays where
    // it is.
    EXPECT_FALSE (writeDataToFile (folder, bytes, sizeof (bytes)));
    EXPECT_TRUE (folder.isDirectory());
    // The parent folder does not exist here, and the write has to report that as a failure.
    EXPECT_FALSE (writeDataToFile (home.getFolder().getChildFile ("missing/x.bin"), bytes, sizeof (bytes)));
}

// A temporary whose name is the target's name plus a suffix would pass the limit here, so the
// write must find a shorter name for it.
TEST_F (FoldersInTemporaryHome, AFileNamedAsLongAsTheFolderTakesIsWrittenAgain)
{
    // 255 bytes, the most a file system takes in a name: in ASCII, and in two-byte characters.
    const juce::String twoBytes (juce::CharPointer_UTF8 ("\xc3\xa9"));
    for (const auto& name : { juce::String::repeatedString ("n", 249) + ".ravix",
                              juce::String::repeatedString (twoBytes, 124) + "x.ravix" })
    {
        // Guards the arithmetic: 249 + 6 for ".ravix" is 255, and 124 * 2 + 7 for "x.ravix" is 255
        // as well, though the second name has only 131 characters.
        ASSERT_EQ (name.getNumBytesAsUTF8(), 255u);
        const auto file = home.getFolder().getChildFile (name);
        // Written in place: the framework's own replacing writes a sibling of a longer name.
        {
            // The inner block closes the stream before the file is replaced, so the old content is
            // written out and no handle stays open.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk() && out.writeText ("the old content", false, false, nullptr));
        }
        const char bytes[] = { 'n', 'e', 'w' };
        EXPECT_TRUE (writeDataToFile (file, bytes, sizeof (bytes)));
        EXPECT_EQ (file.loadFileAsString(), "new");
        EXPECT_EQ (home.getFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
        // Removed so that the next name starts in an empty folder and the count of one holds
        // again.
        file.deleteFile();
    }
}

#if ! JUCE_WINDOWS
// Kills a real save in a child process, then checks both halves of the promise: the old profile
// survives, and the clean-up takes away the leftover and nothing else.
TEST_F (FoldersInTemporaryHome, ASaveCutOffLeavesNothingListedAndTheNextStartRemovesWhatItLeft)
{
    const auto profiles = documents ("Ravix/Profiles");
    ASSERT_TRUE (profiles.createDirectory().wasOk());
    const auto target = profiles.getChildFile ("Default.ravix");
    ASSERT_TRUE (target.replaceWithText ("the old profile"));
    // The user's own files, however they are named, stay.
    juce::Array<juce::File> usersFiles { target };
    // Names that end in .tmp or contain a temp-like part, so a clean-up that judged by such a mark
    // alone would delete the user's files. With the profile they make five.
    for (const auto* name : { "notes.tmp", "Mix.2024.tmp", "Set.1234abcd.TMP", "Stream_temp1a2b.ravix" })
    {
        usersFiles.add (profiles.getChildFile (name));
        ASSERT_TRUE (usersFiles.getLast().replaceWithText ("mine"));
    }

    // A save killed while it writes, as a signal ends the program.
    const auto saving = fork();
    ASSERT_GE (saving, 0);
    // Only the child enters this block; the parent goes on below with the child's process id.
    if (saving == 0)
    {
        // Zeros that take no memory until written: long enough a write to be cut off.
        const size_t size = (size_t) 4 << 30;
        // An anonymous mapping reads as zeros, and read access is all the save needs. The size is
        // 4 GiB, which leaves the parent time to see the temporary file.
        const auto* bytes = mmap (nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Without the mapping the child writes nothing, no sixth file appears and the parent fails
        // on begun.
        if (bytes != MAP_FAILED)
            writeDataToFile (target, bytes, size);
        // Leaves without exit handlers or static destructors, and keeps the child from running the
        // rest of the test program as a second copy.
        _exit (0);
    }
    // A sixth file means the save has made its temporary. Polling each millisecond catches it
    // early in the write.
    const bool begun = eventually (
        [&] { return profiles.getNumberOfChildFiles (juce::File::findFiles) > usersFiles.size(); },
        std::chrono::seconds (30), std::chrono::milliseconds (1));
    kill (saving, SIGKILL);
    // Reaps the child, so it is certain to have stopped writing before the folder is examined. It
    // comes ahead of the assertions, which could otherwise leave the test with the child still
    // running.
    waitpid (saving, nullptr, 0);
    ASSERT_TRUE (begun);
    // Counted again after the kill: had the save finished in between, the temporary would have
    // become the profile and the count would be back at five.
    ASSERT_GT (profiles.getNumberOfChildFiles (juce::File::findFiles), usersFiles.size());

    EXPECT_EQ (target.loadFileAsString(), "the old profile");
    const auto listed = profiles.findChildFiles (juce::File::findFiles, false, "*.ravix");
    // The two are Default.ravix and Stream_temp1a2b.ravix, so the leftover must not match the
    // pattern by which profiles are listed.
    EXPECT_EQ (listed.size(), 2) << listed[0].getFileName() << " " << listed[listed.size() - 1].getFileName();

    AppFolders::removeStaleTemporaryFiles();
    auto left = profiles.findChildFiles (juce::File::findFiles, false);
    // Directory order is not fixed and the array comparison depends on order, so both sides are
    // sorted.
    left.sort();
    usersFiles.sort();
    EXPECT_EQ (left, usersFiles);
}
#endif

TEST_F (FoldersInTemporaryHome, DefaultProfilesAreCompletedButNeverOverwritten)
{
    // Checked first, so that a resource absent from the build is reported by name and not as a
    // file that was not written.
    ASSERT_TRUE (allEmbedded (profileResources()));
    ASSERT_TRUE (allEmbedded (micProfileResources()));

    DefaultFiles::createDefaultFolders ({});
    for (const auto& builtIn : DefaultFiles::profiles())
        EXPECT_TRUE (documents ("Ravix/Profiles").getChildFile (builtIn.fileName).existsAsFile()) << builtIn.fileName;
    for (const auto& builtIn : DefaultFiles::micProfiles())
        EXPECT_TRUE (documents ("Ravix/MicProfiles").getChildFile (builtIn.fileName).existsAsFile())
            << builtIn.fileName;
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");

    // One profile edited and one deleted: the next call must leave the first and bring back the
    // second.
    const auto edited = documents ("Ravix/Profiles/Default.ravix");
    ASSERT_TRUE (edited.replaceWithText ("edited"));
    ASSERT_TRUE (documents ("Ravix/Profiles/Sleep.ravix").deleteFile());
    // Passes the stored path, as a start after the first one has it.
    DefaultFiles::createDefaultFolders (UserSettings::get().getValue (SettingKeys::profilePath));
    EXPECT_EQ (edited.loadFileAsString(), "edited");
    EXPECT_TRUE (documents ("Ravix/Profiles/Sleep.ravix").existsAsFile());
    EXPECT_EQ (getDefaultProfileFile(), edited);
}

// Several files are attempted but the failure is reported once, as one general message.
TEST_F (FoldersInTemporaryHome, UnwritableDefaultProfilesWarnOnce)
{
    const auto folder = home.getFolder().getChildFile ("Profiles");
    folder.createDirectory();
    // A folder of a profile's name does not count as the profile.
    folder.getChildFile ("Sleep.ravix").createDirectory();
    // Called directly, without the rest of the folder creation, so the single warning can only
    // come from the profiles.
    DefaultFiles::writeDefaultProfiles (folder);
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_EQ (
        warnings[0],
        "Error Writing Default Profiles: An error occured while trying to write one or more of the default user profiles.");
}

// Unlike profiles, presets are not completed one by one: a preset the user deleted stays deleted
// while its folder exists.
TEST_F (FoldersInTemporaryHome, PresetsSeedOnlyANewFolder)
{
    ASSERT_TRUE (allEmbedded (
        juce::StringArray (DefaultFiles::presetResources().data(), (int) DefaultFiles::presetResources().size())));

    // Asking for the folder is what creates and fills it, so the returned value is used only after
    // the seeding.
    const auto presets = getPresetsFolder();
    const juce::StringArray expected { "Big Verb.preset",    "Kid Robot.preset",    "Big Echo.preset",
                                       "Comms Radio.preset", "PitchDn Echo.preset", "HardTune Music.preset",
                                       "Tank.preset" };
    for (const auto& name : expected)
        EXPECT_TRUE (presets.getChildFile (name).existsAsFile()) << name;

    presets.getChildFile ("Tank.preset").deleteFile();
    getPresetsFolder();
    EXPECT_FALSE (presets.getChildFile ("Tank.preset").exists());

    // With the whole folder gone the next request counts as new, and all seven presets return.
    presets.deleteRecursively();
    getPresetsFolder();
    EXPECT_EQ (presets.getNumberOfChildFiles (juce::File::findFiles), 7);
}

// The names are those the user sees, without the resource's ending; size and pixels are checked on
// the files read back.
TEST_F (FoldersInTemporaryHome, IconsAreSeededAs128PixelPngs)
{
    ASSERT_TRUE (allEmbedded (
        juce::StringArray (DefaultFiles::iconResources().data(), (int) DefaultFiles::iconResources().size())));

    const auto icons = getIconsFolder();
    for (const char* name : { "headphone", "level", "lightbulb2", "mic", "mic3", "music", "person", "scale" })
    {
        const auto file = icons.getChildFile (juce::String (name) + ".png");
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), 128) << name;
        EXPECT_EQ (image.getHeight(), 128) << name;
    }

    // The pixels read back are those of the framework's own PNG of the rendered icon.
    juce::MemoryOutputStream framework;
    // The expected image takes the same way through PNG as the stored one, so rounding of colours
    // under low opacity affects both sides alike. Comparing with the unsaved square could differ
    // for that reason alone.
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (standInIcon (128), framework));
    const auto expected = juce::ImageFileFormat::loadFrom (framework.getData(), framework.getDataSize());
    const auto stored = juce::ImageFileFormat::loadFrom (icons.getChildFile ("mic.png"));
    ASSERT_TRUE (stored.isValid());
    // Differences are added up, so a broken image gives one failure and not up to 128 * 128 =
    // 16384.
    int differing = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            differing += stored.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The second argument hands the icon writing to a thread. Asking for the folder must then wait for
// that thread, since the listing follows at once.
TEST_F (FoldersInTemporaryHome, IconsWrittenByAThreadAreAllThereOnceTheFolderIsAskedFor)
{
    DefaultFiles::createDefaultFolders ({}, true);
    const auto icons = getIconsFolder().findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (icons.size(), (int) DefaultFiles::iconResources().size());
    // Decoding each file shows it is complete; an unreadable one gives an empty image, whose
    // bounds do not match.
    for (const auto& icon : icons)
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (icon).getBounds(), juce::Rectangle<int> (128, 128))
            << icon.getFileName();
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}

// Nothing has to ask for a new icons folder for its icons to be drawn and written: the
// message loop does it once it runs.
TEST_F (FoldersInTemporaryHome, IconsOfANewFolderAreWrittenOnceTheMessageLoopRuns)
{
    DefaultFiles::createDefaultFolders ({}, true);
    // Takes the path without getIconsFolder(), because that request would itself bring the icons
    // about and hide whether the message loop does.
    const auto folder = AppFolders::getDocumentsDefault ("Ravix/Icons");
    ASSERT_TRUE (folder.isDirectory());
    EXPECT_TRUE (eventually ([&] {
        return folder.findChildFiles (juce::File::findFiles, false, "*.png").size()
               == (int) DefaultFiles::iconResources().size();
    }));
    // The count only shows that the names exist. The wait comes before decoding so that the last
    // file is finished too.
    DefaultFiles::waitForIcons();
    for (const auto& icon : folder.findChildFiles (juce::File::findFiles, false, "*.png"))
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (icon).getBounds(), juce::Rectangle<int> (128, 128))
            << icon.getFileName();
}

// The last underscore starts the ending and earlier ones become spaces in preset names. For icons
// the svg ending turns into png, the format they are stored in.
TEST_F (FoldersInTemporaryHome, BuiltInFileNames)
{
    EXPECT_EQ (DefaultFiles::presetFileName ("Big_Verb_preset"), "Big Verb.preset");
    EXPECT_EQ (DefaultFiles::presetFileName ("HardTune_Music_preset"), "HardTune Music.preset");
    EXPECT_EQ (DefaultFiles::iconFileName ("mic3_svg"), "mic3.png");
    EXPECT_EQ (DefaultFiles::iconFileName ("lightbulb2_svg"), "lightbulb2.png");
}

// Three starts in a row: the first finds no file, the second finds the same content, the third
// finds a changed file.
TEST_F (FoldersInTemporaryHome, LanguagePackIsWrittenCompletelyOnlyWhenItDiffers)
{
    int size = 0;
    const char* builtIn = EmbeddedResources::find ("ZH_tr", size);
    ASSERT_NE (builtIn, nullptr);
    const auto packFile = AppFolders::getLanguagePacksLocation().getChildFile ("ZH.tr");
    // Months count from zero, so this is 1 January 2001, a time no write made during the test
    // could leave.
    const auto longAgo = juce::Time (2001, 0, 1, 0, 0);

    for (int start = 0; start < 3; ++start)
    {
        if (start == 2)
        {
            // Keeps the real header line, so it is the content below it that has to be noticed as
            // different.
            ASSERT_TRUE (packFile.replaceWithText ("|phrase|ZH|ZHStatus|ZHNotes\n1|Profiles|tampered|\n"));
        }
        else if (start == 1)
        {
            // The first start's flush may still hold the file, and Windows lets no one set the
            // times of a file that another handle may write.
            RegularFile::waitForLaterFlushes();
            ASSERT_TRUE (packFile.setLastModificationTime (longAgo));
        }
        DefaultFiles::writeLanguagePacks();
        juce::MemoryBlock written;
        ASSERT_TRUE (packFile.loadFileAsData (written));
        // After each of the three starts the file must equal the built-in bytes, including the
        // tampered one.
        EXPECT_EQ (written, juce::MemoryBlock (builtIn, (size_t) size)) << "start " << start;
        if (start == 1) // the same content: not written again (a read-only or full disk warned at every start)
        {
            EXPECT_EQ (packFile.getLastModificationTime(), longAgo);
        }
    }
    // The debug pack is embedded as well but must not be put among the user's packs.
    EXPECT_FALSE (AppFolders::getLanguagePacksLocation().getChildFile ("DEBUG.tr").exists());
    EXPECT_TRUE (warnings.isEmpty());
}

// The first run's files are written first and flushed to the disk after: written so, a file is
// whole at once, and its flush never brings back a file deleted meanwhile.
TEST_F (FoldersInTemporaryHome, AFileFlushedLaterIsWholeAndItsFlushMakesNoFile)
{
    const auto file = home.getFolder().getChildFile ("later.bin");
    // The last argument leaves the flush out, so the content must be readable before it has been
    // forced to the disk.
    ASSERT_TRUE (writeDataToFile (file, "0123456789", 10, false));
    EXPECT_EQ (file.loadFileAsString(), "0123456789");
    EXPECT_TRUE (RegularFile::flushToDisk (file));

    ASSERT_TRUE (file.deleteFile());
    // Opening a file in a way that creates it would succeed here; a failed result and no file show
    // that the flush only opens what exists.
    EXPECT_FALSE (RegularFile::flushToDisk (file));
    EXPECT_FALSE (file.exists());

    // Flushes left to the flushing thread: one after another, a deleted file among them not made.
    const auto other = home.getFolder().getChildFile ("other.bin");
    ASSERT_TRUE (writeDataToFile (other, "abc", 3, false));
    // The deleted file stands in the middle, so its failure must not stop the queue, and the same
    // file may be queued twice.
    for (const auto& each : { other, file, other })
        RegularFile::flushToDiskLater (each);
    // Without this wait the thread could still be working when the absence of the file is checked.
    RegularFile::waitForLaterFlushes();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (other.loadFileAsString(), "abc");
}
