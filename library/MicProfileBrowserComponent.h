#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MicProfileManager;

// The "MIC PROFILES" column at the left of the mic page, headed by its title; it is given the
// mic profiles folder, the manager and the file filter of the profiles it lists.
class MicProfileBrowserComponent : public juce::Component
{
public:
    MicProfileBrowserComponent (const juce::File& folder, MicProfileManager& manager, juce::WildcardFileFilter* filter,
                                std::shared_ptr<juce::ValueTree> modelRoot);

    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::File folder;
    MicProfileManager& manager;
    juce::WildcardFileFilter* filter;
    std::shared_ptr<juce::ValueTree> root;
    juce::Label titleLabel { "titleLabel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileBrowserComponent)
};
