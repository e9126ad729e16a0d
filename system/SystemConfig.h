#pragma once

#include "ui/widgets/PagePlaceholder.h"

#include <juce_events/juce_events.h>

#include <memory>

// The SYSTEM tab. The settings page it will hold sends "ConnectStreamdeck" through it.
class SystemConfig : public PagePlaceholder,
                     public juce::ActionBroadcaster
{
public:
    SystemConfig (std::shared_ptr<juce::ValueTree> modelRoot, const juce::StringArray& faderSourceLevelNames);

    const juce::StringArray& getFaderSourceLevelNames() const noexcept { return levelNames; }

private:
    std::shared_ptr<juce::ValueTree> root;
    juce::StringArray levelNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemConfig)
};
