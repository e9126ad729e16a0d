/*
 * Resolves the application's folders from the user's settings, creates and fills them on demand,
 * and carries warnings and whole-file writes for the code around them. Each folder getter turns a
 * setting into a path, makes the folder if it is absent and returns the path even when that
 * failed. Failures go through showWarningMessage, which queues them while a GatheredWarnings lives
 * and otherwise passes them to the installed handler or the log. The handler, the queue and the
 * test overrides are function-local statics without a lock, so these parts belong to one thread.
 */
#include "AppFolders.h"

#include "DefaultFiles.h"
#include "TranslationManager.h"
#include "UserSettings.h"
#include "SettingKeys.h"
#include "TemporarySibling.h"

#include <exception>
#include <utility>

namespace
{
AppFolders::WarningHandler& warningHandler()
{
    static AppFolders::WarningHandler handler;
    return handler;
}

// Titles and texts drop duplicates separately, so the two lists can differ in length and an index
// does not pair them.
struct PendingWarnings
{
    int holders = 0;
    juce::StringArray titles, texts;
};

PendingWarnings& pendingWarnings()
{
    static PendingWarnings pending;
    return pending;
}

juce::File& testHome()
{
    static juce::File home;
    return home;
}

juce::File& testTemporaryFolder()
{
    static juce::File folder;
    return folder;
}

// The relative path counts only while a test home is set; otherwise the platform's own location
// for the type is returned.
juce::File userFolder (juce::File::SpecialLocationType type, const char* underTestHome)
{
    if (testHome() != juce::File())
        return testHome().getChildFile (underTestHome);
    return juce::File::getSpecialLocation (type);
}

constexpr const char* profilesDefault = "Ravix/Profiles";
constexpr const char* micProfilesKey = "micProfilesPath";
constexpr const char* micProfilesDefault = "Ravix/MicProfiles";
constexpr const char* presetsDefault = "Ravix/Presets";
constexpr const char* samplesDefault = "Ravix/Samples";
constexpr const char* iconsDefault = "Ravix/Icons";

// Where a folder kept in a setting lies, without storing anything.
juce::File configuredFolder (const juce::String& key, const juce::String& defaultRelativePath)
{
    const auto path = UserSettings::get().getValue (key);
    return path.isEmpty() ? AppFolders::getDocumentsDefault (defaultRelativePath) : juce::File (path);
}

// A folder kept in a setting: an empty setting takes the default location at once.
juce::File settingFolder (const juce::String& key, const juce::String& defaultRelativePath)
{
    auto& settings = UserSettings::get();
    auto path = settings.getValue (key);
    if (path.isEmpty())
    {
        // Once stored, the path no longer follows the default: a later change of the documents
        // folder leaves this setting as it is.
        path = AppFolders::getDocumentsDefault (defaultRelativePath).getFullPathName();
        settings.setValue (key, path);
    }
    return juce::File (path);
}

// The path comes back whether or not the folder could be made, so a caller still has to expect its
// reads and writes to fail.
juce::File existingFolderOrWarn (const juce::File& folder)
{
    if (! folder.isDirectory())
        createFolderOrWarn (folder);
    return folder;
}
} // namespace

// Goes through configuredFolder, so nothing is stored. The first-run writer takes this result by
// value before its thread starts, which keeps the settings off that thread.
AppFolders::SeededFolders AppFolders::getSeededFolders()
{
    return { configuredFolder (SettingKeys::profilePath, profilesDefault),
             configuredFolder (micProfilesKey, micProfilesDefault),
             configuredFolder (SettingKeys::presetPath, presetsDefault) };
}

void AppFolders::removeStaleTemporaryFiles()
{
    const auto seeded = getSeededFolders();
    for (const auto& folder : { getAppDataLocation(), seeded.profiles, seeded.micProfiles, seeded.presets,
                                configuredFolder (SettingKeys::samplesPath, samplesDefault),
                                configuredFolder (SettingKeys::iconPath, iconsDefault) })
        TemporarySibling::removeStale (folder);
}

juce::File AppFolders::getAppDataLocation()
{
    return userFolder (juce::File::userApplicationDataDirectory, "AppData/Roaming").getChildFile ("Ostwerk/Ravix");
}

juce::File AppFolders::getLanguagePacksLocation()
{
    return getAppDataLocation().getChildFile ("LanguagePacks");
}

juce::File AppFolders::getDocumentsDefault (const juce::String& relativePath)
{
    return userFolder (juce::File::userDocumentsDirectory, "Documents").getChildFile (relativePath);
}

void AppFolders::setUserHomeForTesting (const juce::File& home)
{
    testHome() = home;
}

juce::File AppFolders::setTemporaryFolderForTesting (const juce::File& folder)
{
    return std::exchange (testTemporaryFolder(), folder);
}

juce::File AppFolders::getTemporaryLocation()
{
    const auto& base = testTemporaryFolder();
    return (base != juce::File() ? base : juce::File::getSpecialLocation (juce::File::tempDirectory))
        .getChildFile ("RAVIX");
}

AppFolders::WarningHandler AppFolders::setWarningHandler (WarningHandler handler)
{
    return std::exchange (warningHandler(), std::move (handler));
}

bool AppFolders::hasWarningHandler()
{
    return warningHandler() != nullptr;
}

juce::File getAppDataFolder()
{
    return existingFolderOrWarn (AppFolders::getAppDataLocation());
}

juce::File getProfilesFolder()
{
    return existingFolderOrWarn (settingFolder (SettingKeys::profilePath, profilesDefault));
}

juce::File getSamplesFolder()
{
    return existingFolderOrWarn (settingFolder (SettingKeys::samplesPath, samplesDefault));
}

juce::File getRecordingsFolder()
{
    return existingFolderOrWarn (getSamplesFolder().getChildFile ("Recorded"));
}

juce::File getMicProfilesFolder()
{
    return existingFolderOrWarn (settingFolder (micProfilesKey, micProfilesDefault));
}

juce::File getPresetsFolder()
{
    const auto folder = settingFolder (SettingKeys::presetPath, presetsDefault);
    // Presets are seeded only by the call that creates the folder. An existing folder is left
    // alone even when empty, so presets the user deleted do not come back.
    if (! folder.isDirectory() && folder.createDirectory().wasOk())
        DefaultFiles::seedPresets (folder);
    return folder;
}

namespace
{
juce::File iconsFolder (bool seedOnAThread)
{
    const auto folder = settingFolder (SettingKeys::iconPath, iconsDefault);
    if (! folder.isDirectory())
    {
        createFolderOrWarn (folder);
        if (seedOnAThread)
            DefaultFiles::startSeedingIcons (folder);
        else
            DefaultFiles::seedIcons (folder);
    }
    return folder;
}
} // namespace

juce::File getIconsFolder()
{
    // Has to come before the folder check: icons still being drawn or written are finished first,
    // so the caller does not list a half-filled folder.
    DefaultFiles::waitForIcons();
    return iconsFolder (false);
}

juce::File createIconsFolder()
{
    return iconsFolder (true);
}

juce::File getDefaultProfileFile()
{
    // The built-in profile is written only when absent, so the user's edits to it survive. A
    // failed write is not reported here; the returned file may then not exist.
    const auto file = getProfilesFolder().getChildFile ("Default.ravix");
    if (! file.existsAsFile())
        DefaultFiles::writeBuiltIn (file, DefaultFiles::defaultProfileResource);
    return file;
}

AppFolders::GatheredWarnings::GatheredWarnings()
{
    ++pendingWarnings().holders;
}

bool AppFolders::GatheredWarnings::isActive()
{
    return pendingWarnings().holders > 0;
}

AppFolders::GatheredWarnings::~GatheredWarnings()
{
    auto& pending = pendingWarnings();
    // The decrement comes first in the condition, so it happens on every path. With two nested
    // holders the inner end goes from 2 to 1 and returns; the outer one reaches 0 and shows the
    // message.
    if (--pending.holders > 0 || pending.texts.isEmpty())
        return;
    // Two folders that fail under the same title leave one title and two texts, so that title is
    // kept; differing titles give way to the general one.
    const auto title = pending.titles.size() == 1 ? pending.titles[0] : translateText ("Ravix Application Set-up");
    const auto text = pending.texts.joinIntoString ("\n\n");
    // The queue is emptied before the message is shown, so a gathering begun inside the handler
    // starts with nothing. With holders at 0 the call below reaches the handler instead of
    // queueing again.
    pending.titles.clear();
    pending.texts.clear();
    showWarningMessage (title, text);
}

void showWarningMessage (const juce::String& title, const juce::String& text)
{
    if (auto& pending = pendingWarnings(); pending.holders > 0)
    {
        pending.titles.addIfNotAlreadyThere (title);
        pending.texts.addIfNotAlreadyThere (text);
        return;
    }
    if (const auto& handler = warningHandler())
        handler (title, text);
    else
        juce::Logger::writeToLog ("Warning: " + title + ": " + text);
}

void createFolderOrWarn (const juce::File& folder)
{
    static juce::StringArray warnedThisRun;
    if (warnedThisRun.contains (folder.getFullPathName()))
    {
        folder.createDirectory(); // it may have become possible since; no second message either way
        return;
    }
    const auto unableToCreate = translateText ("Ravix Application was unable to create ") + folder.getFullPathName()
                                + translateText (" This is likely due to having insufficient permissions. ");
    juce::String text;
    try
    {
        const auto result = folder.createDirectory();
        if (result.wasOk())
            return;
        text = unableToCreate + result.getErrorMessage();
    }
    catch (const std::exception& e)
    {
        text = unableToCreate + e.what();
    }
    catch (...)
    {
        text = translateText (
            "Ravix Application was unable to create a directory. This is likely due to having insufficient permissions. ");
    }
    // Noted before the warning is shown: a handler that asks for the same folder again then gets
    // no second message. Folders that were created successfully are not listed.
    warnedThisRun.add (folder.getFullPathName());
    showWarningMessage (translateText ("Failed to Create Directory"), text);
}

// Also runs on the threads that write first-run files and icons, so a failure is told only by the
// result and never through showWarningMessage.
bool writeDataToFile (const juce::File& file, const void* data, size_t size, bool flushedNow)
{
    if (file.isDirectory())
        return false;
    try
    {
        // On an early return or an exception the temporary file is deleted by its destructor, and
        // the target keeps its old content.
        juce::TemporaryFile temp (file, TemporarySibling::fileFor (file));
        {
            // Unbuffered when it is not flushed: a failed write is then still reported.
            juce::FileOutputStream out (temp.getFile(), flushedNow ? 16384 : 0);
            // An empty block has no data pointer, and the stream takes none.
            if (! out.openedOk() || (size > 0 && ! out.write (data, size)))
                return false;
            // Flushing comes before the status check, so an error that appears only when the
            // buffer is written out still stops the replacement.
            if (flushedNow)
                out.flush();
            if (out.getStatus().failed())
                return false;
        }
        // The stream's scope has ended by now: Windows does not let a file be moved while it is
        // open this way.
        return temp.overwriteTargetFileWithTemporary();
    }
    catch (...)
    {
        return false;
    }
}
