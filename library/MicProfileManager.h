#pragma once

#include "MicProfile.h"

#include <juce_events/juce_events.h>

#include <memory>

// Holds the current mic profile and the mic page's view switches ("micProfileUI", a tree of its
// own, not part of the model). Its change message tells the mic page to take the current profile
// over into the model; it is sent when a profile is made current and on request.
class MicProfileManager : public juce::ChangeBroadcaster
{
public:
    explicit MicProfileManager (std::shared_ptr<juce::ValueTree> modelRoot);

    MicProfile& getCurrentProfile() noexcept { return *currentProfile; }
    juce::ValueTree getMicProfileUITree() const { return micProfileUITree; }

    // Makes the profile current and announces it (asynchronously).
    void setCurrentProfile (std::unique_ptr<MicProfile> profile);
    void markCurrentProfileClean() { currentProfile->setDirty (false); }

private:
    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree micProfileUITree;
    std::unique_ptr<MicProfile> currentProfile = std::make_unique<MicProfile>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileManager)
};
