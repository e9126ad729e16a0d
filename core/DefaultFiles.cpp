#include "DefaultFiles.h"

#include "AppFolders.h"
#include "EmbeddedResources.h"
#include "TranslationManager.h"
#include "UserSettings.h"
#include "SettingKeys.h"

namespace
{
constexpr int iconSize = 128;

void writeMissing (const std::vector<DefaultFiles::BuiltIn>& files, const juce::File& folder, juce::Component* parent)
{
    size_t done = 0;
    for (const auto& builtIn : files)
    {
        const auto file = folder.getChildFile (builtIn.fileName);
        if (file.existsAsFile() || DefaultFiles::writeBuiltIn (file, builtIn.resourceName))
            ++done;
    }
    if (done < files.size())
        showWarningMessage (translateText ("Error Writing Default Profiles"),
                            translateText ("An error occured while trying to write one or more of the default user profiles."),
                            parent);
}
} // namespace

const std::vector<DefaultFiles::BuiltIn>& DefaultFiles::profiles()
{
    static const std::vector<BuiltIn> list {
        { "Default.ravix", "Default_ravix" },
        { "Default - Red.ravix", "Default__Red_ravix" },
        { "Default - Teal Blue.ravix", "Default__Teal_Blue_ravix" },
        { "Default - Vaporwave.ravix", "Default__Vaporwave_ravix" },
        { "Sleep.ravix", "Sleep_ravix" },
    };
    return list;
}

const std::vector<DefaultFiles::BuiltIn>& DefaultFiles::micProfiles()
{
    static const std::vector<BuiltIn> list {
        { "Ravix - Condenser.ravixMicProfile", "Ravix__Condenser_ravixMicProfile" },
        { "Ravix - Dynamic.ravixMicProfile", "Ravix__Dynamic_ravixMicProfile" },
        { "Ravix - Headset.ravixMicProfile", "Ravix__Headset_ravixMicProfile" },
        { "Ravix mini - Condenser.ravixMicProfile", "Ravix_mini__Condenser_ravixMicProfile" },
        { "Ravix mini - Dynamic.ravixMicProfile", "Ravix_mini__Dynamic_ravixMicProfile" },
        { "Ravix mini - Headset.ravixMicProfile", "Ravix_mini__Headset_ravixMicProfile" },
    };
    return list;
}

const std::vector<const char*>& DefaultFiles::presetResources()
{
    static const std::vector<const char*> list { "Big_Verb_preset", "Kid_Robot_preset", "Big_Echo_preset",
                                                 "Comms_Radio_preset", "PitchDn_Echo_preset",
                                                 "HardTune_Music_preset", "Tank_preset" };
    return list;
}

const std::vector<const char*>& DefaultFiles::iconResources()
{
    static const std::vector<const char*> list { "headphone_svg", "level_svg", "lightbulb2_svg", "mic_svg",
                                                 "mic3_svg", "music_svg", "person_svg", "scale_svg" };
    return list;
}

juce::String DefaultFiles::presetFileName (const juce::String& resourceName)
{
    return resourceName.upToLastOccurrenceOf ("_", false, false).replaceCharacter ('_', ' ') + ".preset";
}

juce::String DefaultFiles::iconFileName (const juce::String& resourceName)
{
    return resourceName.upToFirstOccurrenceOf ("_", false, false) + ".png";
}

bool DefaultFiles::writeBuiltIn (const juce::File& file, const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    return data != nullptr && writeDataToFile (file, data, static_cast<size_t> (size));
}

void DefaultFiles::createDefaultFolders (const juce::String& profilePath)
{
    auto& settings = UserSettings::get();
    if (settings.getBoolValue (SettingKeys::firstConnect, true))
    {
        getSamplesFolder();
        getRecordingsFolder();
        writeDefaultProfiles (getProfilesFolder(), nullptr);
        writeDefaultMicProfiles (getMicProfilesFolder(), nullptr);
        getAppDataFolder();
        getPresetsFolder();
        getIconsFolder();
    }
    if (profilePath.isEmpty())
        settings.setValue (SettingKeys::profilePath, AppFolders::getDocumentsDefault ("Ravix/Profiles").getFullPathName());
    if (settings.getValue (SettingKeys::samplesPath).isEmpty())
        settings.setValue (SettingKeys::samplesPath, AppFolders::getDocumentsDefault ("Ravix/Samples").getFullPathName());
}

void DefaultFiles::writeDefaultProfiles (const juce::File& folder, juce::Component* parent)
{
    writeMissing (profiles(), folder, parent);
}

void DefaultFiles::writeDefaultMicProfiles (const juce::File& folder, juce::Component* parent)
{
    writeMissing (micProfiles(), folder, parent);
}

void DefaultFiles::writeLanguagePacks (juce::Component* parent)
{
    const auto folder = AppFolders::getLanguagePacksLocation();
    if (! folder.isDirectory())
        createFolderOrWarn (folder);

    auto* translations = TranslationManager::getInstance();
    bool allWritten = true;
    for (const auto& name : translations->getLanguageNames())
    {
        const auto code = translations->getLanguageCode (name);
        if (code == "ZH")
            allWritten = writeBuiltIn (folder.getChildFile (code + ".tr"), "ZH_tr") && allWritten;
    }
    if (! allWritten)
        showWarningMessage (translateText ("Error Writing Language Files"),
                            translateText ("An error occured while trying to write one or more language files."),
                            parent);
}

void DefaultFiles::seedPresets (const juce::File& folder)
{
    for (const char* resource : presetResources())
        writeBuiltIn (folder.getChildFile (presetFileName (resource)), resource);
}

juce::Image DefaultFiles::renderIcon (const char* resourceName)
{
    juce::Image image (juce::Image::ARGB, iconSize, iconSize, true);
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    if (data == nullptr)
        return {};
    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    if (xml == nullptr)
        return {};
    if (auto drawable = juce::Drawable::createFromSVG (*xml))
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, { 0.0f, 0.0f, (float) iconSize, (float) iconSize }, juce::RectanglePlacement::centred, 1.0f);
    }
    return image;
}

void DefaultFiles::seedIcons (const juce::File& folder)
{
    for (const char* resource : iconResources())
    {
        const auto image = renderIcon (resource);
        if (! image.isValid())
            continue;
        juce::MemoryOutputStream png;
        if (juce::PNGImageFormat().writeImageToStream (image, png))
            writeDataToFile (folder.getChildFile (iconFileName (resource)), png.getData(), png.getDataSize());
    }
}
