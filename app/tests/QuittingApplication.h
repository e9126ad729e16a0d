#pragma once

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

// The settings of a start that goes straight to the main window and whose close button quits:
// for the programs that quit the application, one each.
inline void storeSettingsForAQuittingStart (bool autoSave = false)
{
    UserSettings::open();
    auto& settings = UserSettings::get();
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::TutorialRan, "1");
    settings.setValue (SettingKeys::firstConnect, false);
    settings.setValue (SettingKeys::AutoCheckForUpdates, false);
    settings.setValue (SettingKeys::exitBehaviour, "Exit");
    settings.setValue (SettingKeys::autoSave, autoSave);
    UserSettings::close();
}
