#pragma once

#include "core/UserSettings.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

// A look's copy of the few settings it paints with, so painting never reads the settings
// file. The copy follows every change before the setter returns; while the settings are
// closed it holds the defaults. A look may paint on the message thread while another thread
// changes a setting, so the copy is locked.
class CachedSettings : private UserSettings::Listener
{
public:
    struct Key
    {
        const char* name;
        const char* defaultValue;
    };

    explicit CachedSettings (std::initializer_list<Key> keys);
    ~CachedSettings() override;

    juce::String getValue (const char* key) const;
    // A flag as the settings read one: a stored number other than 0.
    bool getBoolValue (const char* key) const;

private:
    void userSettingsChanged() override;

    juce::StringPairArray defaults { false };
    juce::StringPairArray values { false };
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (CachedSettings)
};
