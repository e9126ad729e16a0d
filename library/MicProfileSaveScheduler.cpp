#include "MicProfileSaveScheduler.h"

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
    watchedTrees.push_back (tree);
    watchedTrees.back().addListener (this);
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
    profile->copyProperty (tree.getType(), property, tree[property]);
}
