#pragma once

#include "MicProfile.h"

#include <juce_events/juce_events.h>

#include <list>
#include <map>
#include <memory>
#include <utility>

// Keeps the current mic profile in step with the mic trees: every property change of a watched
// tree is copied into the profile's child of that tree, which marks the profile dirty. Nothing is
// written on its own: the timer is never started, and its callback is the save step that the
// browser and the dialogs call when the user saves. Message thread only.
class MicProfileSaveScheduler : public juce::ValueTree::Listener,
                                public juce::Timer
{
public:
    explicit MicProfileSaveScheduler (std::shared_ptr<MicProfile> profile);
    ~MicProfileSaveScheduler() override;

    void watch (juce::ValueTree tree);
    void setProfile (std::shared_ptr<MicProfile> newProfile);
    const std::shared_ptr<MicProfile>& getProfile() const noexcept { return profile; }

    // The save step: takes the profile's live state and writes it when it is dirty.
    void timerCallback() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    void rememberValuesOf (const juce::ValueTree& tree);
    bool isMeterRunning() const;

    std::shared_ptr<MicProfile> profile;
    // The last value seen of each property of the watched trees (by tree type): a property
    // announced again without a change (a profile load pushing the whole model to the device)
    // is nothing the user changed.
    std::map<std::pair<juce::String, juce::String>, juce::var> seenValues;
    // A tree's listeners belong to that ValueTree object: a list never moves its elements.
    std::list<juce::ValueTree> watchedTrees;
    // Meter readings and the gate's mode belong to the running device, never to a profile.
    juce::Array<juce::Identifier> ignoredProperties { "pollMeterLevel", "micMeterLevel", "MIC_SUBMIX_BOOL",
                                                      "MIC_GATE_MODE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileSaveScheduler)
};
