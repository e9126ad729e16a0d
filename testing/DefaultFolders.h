#pragma once

#include <juce_core/juce_core.h>

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include <gtest/gtest.h>

// What a first start leaves below a documents folder: each default folder, its absolute path in
// the settings, and the folder of recordings.
inline void expectDefaultFolders (const juce::File& documentsFolder)
{
    auto& settings = UserSettings::get();
    struct Case
    {
        const char* key;
        const char* folder;
    };
    const Case cases[] = {
        { SettingKeys::profilePath, "Ravix/Profiles" }, { SettingKeys::samplesPath, "Ravix/Samples" },
        { "micProfilesPath", "Ravix/MicProfiles" },     { SettingKeys::presetPath, "Ravix/Presets" },
        { SettingKeys::iconPath, "Ravix/Icons" },
    };
    for (const auto& c : cases)
    {
        const auto folder = documentsFolder.getChildFile (c.folder);
        EXPECT_EQ (settings.getValue (c.key), folder.getFullPathName()) << c.key;
        EXPECT_TRUE (folder.isDirectory()) << c.folder;
    }
    EXPECT_TRUE (documentsFolder.getChildFile ("Ravix/Samples/Recorded").isDirectory());
}
