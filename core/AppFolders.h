#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Folders of the application and the user, and the small file helpers around them.
// Every function reads its setting again, so a folder changed in the global
// settings takes effect at the next call. Message thread only (failures warn through the
// warning handler).
namespace AppFolders
{
// Where things are, without creating anything.
juce::File getAppDataLocation(); // <user app data>/Ostwerk/Ravix, also the settings folder
juce::File getLanguagePacksLocation(); // <app data>/LanguagePacks
juce::File getDocumentsDefault (const juce::String& relativePath); // <documents>/Ravix/...
// Downloads and unpacked profiles: "RAVIX" in the system's temporary folder, one
// spelling for every user of it (the name's case matters outside Windows).
juce::File getTemporaryLocation();
// Where getProfilesFolder, getMicProfilesFolder and getPresetsFolder keep their folders, read
// from the settings without making a folder or storing a path.
struct SeededFolders
{
    juce::File profiles, micProfiles, presets;
};
SeededFolders getSeededFolders();

// Deletes the temporary files that saves cut off in an earlier run left in the application-data
// folder and the user's folders (TemporarySibling). Called at start, before anything is written.
void removeStaleTemporaryFiles();

// Tests move the user's folders into a throw-away home where the platform does not
// take them from HOME: application data then lies in <home>/AppData/Roaming and
// documents in <home>/Documents. An empty file restores the platform's folders.
void setUserHomeForTesting (const juce::File& home);
// Tests run side by side would share the one temporary folder and take each other's downloads:
// each test home brings a temporary folder of its own. An empty file restores the system's;
// returns the replaced one.
juce::File setTemporaryFolderForTesting (const juce::File& folder);

// How a warning (title, text) reaches the user: the shell installs a message box at start-up
// and tests record them. Without a handler warnings go to the log. Returns the replaced one.
using WarningHandler = std::function<void (const juce::String& title, const juce::String& text)>;
WarningHandler setWarningHandler (WarningHandler handler);
bool hasWarningHandler();

// While one lives, warnings are gathered and given as one when it ends: a first run on a disk
// that cannot be written would otherwise show a message per folder and file. Message thread only.
class GatheredWarnings
{
public:
    GatheredWarnings();
    ~GatheredWarnings();
    // True while one lives: warnings of other kinds join the gathered one instead of a box of their own.
    static bool isActive();
    GatheredWarnings (const GatheredWarnings&) = delete;
    GatheredWarnings& operator= (const GatheredWarnings&) = delete;
};
} // namespace AppFolders

juce::File getAppDataFolder();
juce::File getProfilesFolder();
juce::File getSamplesFolder();
juce::File getRecordingsFolder();
juce::File getMicProfilesFolder();
juce::File getPresetsFolder();
juce::File getIconsFolder();
// Makes the icons folder like getIconsFolder, but a new folder's icons are drawn once the
// message loop runs and written by a thread of their own; the next getIconsFolder waits for them.
juce::File createIconsFolder();
juce::File getDefaultProfileFile();

void showWarningMessage (const juce::String& title, const juce::String& text);
// Warns once per folder and run: the folder getters ask again at every call.
void createFolderOrWarn (const juce::File& folder);

// Writes the bytes as the file's whole content. The old file is replaced only once
// the new one is complete; false when anything fails. Unless flushedNow is false, the new
// content is on the disk when it replaces the old (the caller then flushes it itself,
// RegularFile::flushToDisk).
bool writeDataToFile (const juce::File& file, const void* data, size_t size, bool flushedNow = true);
