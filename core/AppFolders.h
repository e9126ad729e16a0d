#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Folders of the application and the user, and the small file helpers around them.
// Every function reads its setting again, so a folder changed in the global
// settings takes effect at the next call. Message thread only (failures warn modally).
namespace AppFolders
{
// Where things are, without creating anything.
juce::File getAppDataLocation();          // <user app data>/Ostwerk/Ravix, also the settings folder
juce::File getLanguagePacksLocation();    // <app data>/LanguagePacks
juce::File getDocumentsDefault (const juce::String& relativePath); // <documents>/Ravix/...
// Downloads and unpacked profiles: "RAVIX" in the system's temporary folder, one
// spelling for every user of it (the name's case matters outside Windows).
juce::File getTemporaryLocation();

// Tests move the user's folders into a throw-away home where the platform does not
// take them from HOME: application data then lies in <home>/AppData/Roaming and
// documents in <home>/Documents. An empty file restores the platform's folders.
void setUserHomeForTesting (const juce::File& home);

// A warning shown modally with one "Ok" button. Tests replace the way it is shown.
using WarningHandler = std::function<void (const juce::String& title, const juce::String& text, juce::Component* parent)>;
WarningHandler setWarningHandler (WarningHandler handler);
} // namespace AppFolders

juce::File getAppDataFolder();
juce::File getProfilesFolder();
juce::File getSamplesFolder();
juce::File getRecordingsFolder();
juce::File getMicProfilesFolder();
juce::File getPresetsFolder();
juce::File getIconsFolder();
juce::File getDefaultProfileFile();

void showWarningMessage (const juce::String& title, const juce::String& text, juce::Component* parent);
void createFolderOrWarn (const juce::File& folder);

// Writes the bytes as the file's whole content. The old file is replaced only once
// the new one is complete; false when anything fails.
bool writeDataToFile (const juce::File& file, const void* data, size_t size);
