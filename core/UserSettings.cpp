#include "UserSettings.h"

#include "AppFolders.h"

#include <memory>

namespace
{
std::unique_ptr<juce::ApplicationProperties> properties;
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
    if (properties != nullptr)
        return;
    properties = std::make_unique<juce::ApplicationProperties>();
    properties->setStorageParameters (getStorageOptions());
}

void UserSettings::close()
{
    if (properties == nullptr)
        return;
    properties->closeFiles();
    properties.reset();
}

bool UserSettings::isOpen()
{
    return properties != nullptr;
}

juce::ApplicationProperties& UserSettings::getApplicationProperties()
{
    open();
    return *properties;
}

juce::PropertiesFile& UserSettings::get()
{
    return *getApplicationProperties().getUserSettings();
}
