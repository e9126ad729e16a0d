/*
 * Narrows the property changes of the watched trees down to those whose value differs from the
 * last one seen, and copies these into the profile. Watching a tree first records its present
 * values, so only later differences count. The record outlasts a change of profile, which swaps
 * just the target of the copies.
 */
#include "MicProfileSaveScheduler.h"

#include "core/Identifiers.h"

MicProfileSaveScheduler::MicProfileSaveScheduler (std::shared_ptr<MicProfile> initialProfile)
    : profile (std::move (initialProfile))
{}

MicProfileSaveScheduler::~MicProfileSaveScheduler()
{
    for (auto& tree : watchedTrees)
        tree.removeListener (this);
}

void MicProfileSaveScheduler::watch (juce::ValueTree tree)
{
    rememberValuesOf (tree);
    watchedTrees.push_back (tree);
    watchedTrees.back().addListener (this);
}

void MicProfileSaveScheduler::rememberValuesOf (const juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        seenValues[{ tree.getType().toString(), name.toString() }] = tree[name];
    }
    // A ValueTree listener also hears changes in the tree's descendants, so their values are
    // recorded too.
    for (const auto& child : tree)
        rememberValuesOf (child);
}

void MicProfileSaveScheduler::setProfile (std::shared_ptr<MicProfile> newProfile)
{
    profile = std::move (newProfile);
}

void MicProfileSaveScheduler::timerCallback()
{
    profile->refreshSnapshot();
    profile->save (false);
}

void MicProfileSaveScheduler::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (ignoredProperties.contains (property))
    {
        profile->removePropertyEverywhere (property);
        return;
    }
    // The gain set-up's meter holds the gate attenuation at 0 while it runs (device control puts it
    // back afterwards, to the value it had): not a change of the user's.
    if (property == Ids::MIC_GATE_ATTEN && isMeterRunning())
        return;
    // The meter's 0 was not recorded above, so when the attenuation returns to its former value it
    // equals the remembered one and the profile stays untouched.
    const auto value = tree[property];
    auto [seen, isNew] = seenValues.try_emplace ({ tree.getType().toString(), property.toString() }, value);
    if (! isNew)
    {
        // juce::var compares across types, so the int 1 equals the string "1"; the type check lets
        // such a change through.
        if (seen->second == value && seen->second.hasSameTypeAs (value))
            return;
        seen->second = value;
    }
    profile->copyProperty (tree.getType(), property, value);
}

bool MicProfileSaveScheduler::isMeterRunning() const
{
    for (const auto& tree : watchedTrees)
        if (tree.hasType (Ids::setupTree))
            return (bool) tree[Ids::pollMeterLevel];
    return false;
}
