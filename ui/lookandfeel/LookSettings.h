#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The user settings the looks read while painting (skin, last loaded profiles).
// Reads never create a key; without a settings source every read gives its default.
class LookSettings
{
public:
    // The settings to read from; null to read defaults only. Not owned.
    static void setSource (juce::PropertySet* settings) noexcept;

    static juce::String getValue (juce::StringRef key, const juce::String& defaultValue = {});
    static bool getBoolValue (juce::StringRef key, bool defaultValue = false);
};
