#include "MicProfileManager.h"

#include "core/Identifiers.h"

MicProfileManager::MicProfileManager (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), micProfileUITree (Ids::micProfileUI)
{}

void MicProfileManager::setCurrentProfile (std::unique_ptr<MicProfile> profile)
{
    if (profile == nullptr)
        return;
    currentProfile = std::move (profile);
    sendChangeMessage();
}
