#include "UserSettings.h"

#include "AppFolders.h"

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
        : common (forAllUsers (options, true)), user (forAllUsers (options, false))
    {
        user.setFallbackPropertySet (&common);
    }

    // Declared first so that the user's file is saved and deleted before it.
    juce::PropertiesFile common;
    AnnouncingPropertiesFile user;
};

std::unique_ptr<OpenFiles> files;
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
    files = std::make_unique<OpenFiles> (getStorageOptions());
    announceChange();
}

void UserSettings::close()
{
    if (files == nullptr)
        return;
    files.reset();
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
