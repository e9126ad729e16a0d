/*
 * Forwards look settings reads to one shared source, or answers with the caller's default.
 */
#include "LookSettings.h"

namespace
{
    // Must be replaced or set to null before the settings object is destroyed, since later reads
    // follow it.
    juce::PropertySet* settingsSource = nullptr;
}

void LookSettings::setSource (juce::PropertySet* settings) noexcept
{
    settingsSource = settings;
}

juce::String LookSettings::getValue (juce::StringRef key, const juce::String& defaultValue)
{
    return settingsSource != nullptr ? settingsSource->getValue (key, defaultValue) : defaultValue;
}

bool LookSettings::getBoolValue (juce::StringRef key, bool defaultValue)
{
    return settingsSource != nullptr ? settingsSource->getBoolValue (key, defaultValue) : defaultValue;
}
