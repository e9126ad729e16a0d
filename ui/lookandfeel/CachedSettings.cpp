#include "CachedSettings.h"

CachedSettings::CachedSettings (std::initializer_list<Key> keys)
{
    for (const auto& key : keys)
        defaults.set (key.name, key.defaultValue);

    userSettingsChanged();
    UserSettings::addListener (this);
}

CachedSettings::~CachedSettings()
{
    UserSettings::removeListener (this);
}

juce::String CachedSettings::getValue (const char* key) const
{
    const juce::ScopedLock reading (lock);
    return values[key];
}

bool CachedSettings::getBoolValue (const char* key) const
{
    return getValue (key).getIntValue() != 0;
}

void CachedSettings::userSettingsChanged()
{
    // Looks are made on first use, which must not open the settings of whatever home is
    // current then: closed settings give the defaults until they are opened.
    auto fresh = defaults;
    if (UserSettings::isOpen())
        for (const auto& key : defaults.getAllKeys())
            fresh.set (key, UserSettings::get().getValue (key, defaults[key]));

    const juce::ScopedLock writing (lock);
    values = fresh;
}
