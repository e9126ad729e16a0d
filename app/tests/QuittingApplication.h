#pragma once

#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include "DirectStartSettings.h"

#include <functional>
#include <memory>

// The settings of a start that goes straight to the main window; `whileOpen` runs while the
// settings are open, before they are written.
inline void storeSettingsForADirectStart (const std::function<void (juce::PropertySet&)>& whileOpen = {})
{
    UserSettings::open();
    auto& settings = UserSettings::get();
    setDirectStartValues (settings);
    if (whileOpen)
        whileOpen (settings);
    UserSettings::close();
}

// The same, with the built-in profiles in the profiles folder as a first run writes them.
inline void storeSettingsWithTheBuiltInProfiles()
{
    storeSettingsForADirectStart (
        [] (juce::PropertySet&) { DefaultFiles::writeDefaultProfiles (getProfilesFolder()); });
}

// The same, with a close button that quits: for the programs that quit the application, one each.
inline void storeSettingsForAQuittingStart (bool autoSave = false)
{
    storeSettingsForADirectStart ([autoSave] (juce::PropertySet& settings) {
        settings.setValue (SettingKeys::exitBehaviour, "Exit");
        settings.setValue (SettingKeys::autoSave, autoSave);
    });
}

// The real application, initialised with the command line, its main window shown; null when it
// made no main window.
inline MainWindow* startApplication (std::unique_ptr<RavixControlApplication>& application, const char* commandLine)
{
    application = std::make_unique<RavixControlApplication>();
    application->initialise (commandLine);
    auto* window = application->getMainWindow();
    if (window != nullptr)
        window->setVisible (true);
    return window;
}
