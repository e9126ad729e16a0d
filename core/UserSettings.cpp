#include "UserSettings.h"

#include "AppFolders.h"
#include "GuardedXmlReader.h"
#include "TranslationManager.h"

#include <memory>

namespace
{
using ListenerArray = juce::Array<UserSettings::Listener*, juce::CriticalSection>;

juce::ListenerList<UserSettings::Listener, ListenerArray>& listeners()
{
    static juce::ListenerList<UserSettings::Listener, ListenerArray> list;
    return list;
}

void announceChange()
{
    listeners().call ([] (UserSettings::Listener& listener) { listener.userSettingsChanged(); });
}

// The file's own change message is asynchronous; this one tells the listeners before the
// setter returns, so nothing painted after a change shows the old value.
class AnnouncingPropertiesFile : public juce::PropertiesFile
{
public:
    using juce::PropertiesFile::PropertiesFile;

protected:
    void propertyChanged() override
    {
        juce::PropertiesFile::propertyChanged();
        announceChange();
    }
};

// One message per opening, even when both files are damaged.
bool toldOfDamagedSettings = false;

// A settings file far beyond what the application writes (a few kilobytes) also takes the
// framework minutes to read: each key is looked up among those before it.
GuardedXmlReader::Limits settingsLimits()
{
    GuardedXmlReader::Limits limits;
    limits.maxBytes = 1024 * 1024;
    return limits;
}

// A settings file that cannot be read is moved aside, never deleted, before the framework reads it:
// the framework would meet its nesting unguarded, or replace it by defaults without a word. The
// file to open, or none (the defaults, not saved) when a damaged file could not be moved aside.
juce::File usableSettingsFile (const juce::File& file)
{
    if (! file.exists())
        return file;
    juce::String why;
    const auto xml = GuardedXmlReader::readFile (file, why, settingsLimits());
    if (xml != nullptr && xml->hasTagName ("PROPERTIES"))
        return file;
    if (xml != nullptr)
        why = "it is not a settings file";

    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling();
    const bool moved = file.moveFileTo (aside);
    if (! toldOfDamagedSettings)
    {
        toldOfDamagedSettings = true;
        showWarningMessage (
            translateText ("Settings Reset"),
            translateText ("The settings file could not be read") + " (" + why + "). "
                + translateText ("The default settings are used.") + " "
                + (moved ? translateText ("The damaged file was kept as ") + aside.getFullPathName()
                         : translateText ("The damaged file could not be moved aside: ") + file.getFullPathName()));
    }
    return moved ? file : juce::File();
}

juce::PropertiesFile::Options forAllUsers (juce::PropertiesFile::Options options, bool commonToAllUsers)
{
    options.commonToAllUsers = commonToAllUsers;
    return options;
}

// The user's file reads through to the all-users file of the same options where it lacks a
// key, as the framework's application properties arrange them.
struct OpenFiles
{
    explicit OpenFiles (const juce::PropertiesFile::Options& options)
        : common (usableSettingsFile (forAllUsers (options, true).getDefaultFile()), forAllUsers (options, true)),
          user (usableSettingsFile (forAllUsers (options, false).getDefaultFile()), forAllUsers (options, false))
    {
        user.setFallbackPropertySet (&common);
    }

    // Declared first so that the user's file is saved and deleted before it.
    juce::PropertiesFile common;
    AnnouncingPropertiesFile user;
};

std::unique_ptr<OpenFiles> files;

// Saves held back (message thread only); what they leave unsaved the file itself knows.
int savesHeldBack = 0;
} // namespace

void UserSettings::addListener (Listener* listener)
{
    listeners().add (listener);
}

void UserSettings::removeListener (Listener* listener)
{
    listeners().remove (listener);
}

juce::PropertiesFile::Options UserSettings::getStorageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ravix";
    // The settings share their folder with the application data: on Windows
    // "Ostwerk\RAVIX" and "Ostwerk/Ravix" are one folder, and an absolute folder
    // name keeps them together on every platform.
    options.folderName = AppFolders::getAppDataLocation().getFullPathName();
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Preferences";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = 1000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

void UserSettings::open()
{
    if (files != nullptr)
        return;
    toldOfDamagedSettings = false;
    files = std::make_unique<OpenFiles> (getStorageOptions());
    announceChange();
}

void UserSettings::close()
{
    if (files == nullptr)
        return;
    // Saved here rather than by the destructor, which drops a failure.
    const bool saved = files->user.saveIfNeeded() && files->common.saveIfNeeded();
    files.reset();
    if (! saved)
        showWarningMessage (translateText ("Failed to Save Settings"),
                            translateText ("Ravix Application was unable to save its settings to ")
                                + getStorageOptions().getDefaultFile().getFullPathName()
                                + translateText (" The previous settings file was kept. "));
    announceChange();
}

bool UserSettings::isOpen()
{
    return files != nullptr;
}

juce::PropertiesFile& UserSettings::get()
{
    open();
    return files->user;
}

bool UserSettings::save()
{
    return savesHeldBack > 0 || get().saveIfNeeded();
}

UserSettings::SavesHeldBack::SavesHeldBack()
{
    ++savesHeldBack;
}

UserSettings::SavesHeldBack::~SavesHeldBack()
{
    --savesHeldBack;
}
