/*
 * Turns element, effect and bank names into lookups on the model's root: the child is found by
 * name, then the property or preset by that name plus a suffix. The selected effect bank decides
 * which preset child is read. Only the last connected product comes from the settings instead.
 */
#include "ModelElements.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"

juce::String ModelElements::elementText (const juce::String& element, const juce::String& suffix) const
{
    return root.getChildWithName (element)[juce::Identifier (element + suffix)].toString();
}

bool ModelElements::isElementOn (const juce::String& element) const
{
    // A missing child or property reads as empty text, which counts as 0, so an unknown element is
    // off.
    return elementText (element, "state").getIntValue() != 0;
}

juce::String ModelElements::presetSuffix() const
{
    return presetSuffixOfBank (
        root.getChildWithName (Ids::selectedContext).getProperty (Ids::selectedEffectBank, "effects1").toString());
}

juce::ValueTree ModelElements::selectedPreset (const juce::String& effect) const
{
    return root.getChildWithName (effect).getChildWithName (effect + presetSuffix());
}

bool ModelElements::isHardtuneStateOn() const
{
    return (bool) root.getChildWithName ("hardtuneEffect")["hardtuneEffectstate"];
}

bool ModelElements::isSelectedEffectBank (const juce::String& bank) const
{
    return root.getChildWithName (Ids::selectedContext)[Ids::selectedEffectBank].toString() == bank;
}

int32_t ModelElements::connectedProductId()
{
    return UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
}

juce::String ModelElements::presetSuffixOfBank (const juce::String& bank)
{
    return bank.replace ("effects", "preset");
}
