#include "MicProfile.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"

namespace
{
bool isProfileTreeName (const juce::Identifier& name)
{
    return name == Ids::dspTree || name == Ids::setupTree || name == Ids::micProfileUI;
}
} // namespace

MicProfile::MicProfile()
{
    for (const auto& name : { Ids::dspTree, Ids::setupTree, Ids::micProfileUI })
        state.appendChild (juce::ValueTree (name), nullptr);
}

juce::ValueTree MicProfile::getChildTreeByName (const juce::Identifier& name) const
{
    if (! isProfileTreeName (name))
        return {};
    return state.getChildWithName (name);
}

void MicProfile::setChildTree (const juce::ValueTree& tree)
{
    if (! isProfileTreeName (tree.getType()))
        return;
    const auto index = state.indexOf (state.getChildWithName (tree.getType()));
    state.removeChild (index, nullptr);
    state.addChild (tree.createCopy(), index, nullptr);
}

void MicProfile::setDirty (bool isDirty)
{
    dirty = isDirty;
    if (UserSettings::isOpen())
        UserSettings::get().setValue (SettingKeys::isMicProfileDirty, isDirty);
}
