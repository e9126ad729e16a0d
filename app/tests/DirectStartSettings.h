#pragma once

#include "core/SettingKeys.h"

#include <juce_data_structures/juce_data_structures.h>

// The settings of a start that goes straight to the main window: no first-run windows, no
// first-connection set-up, no update check.
inline void setDirectStartValues (juce::PropertySet& settings)
{
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::TutorialRan, "1");
    settings.setValue (SettingKeys::firstConnect, false);
    settings.setValue (SettingKeys::AutoCheckForUpdates, false);
}
