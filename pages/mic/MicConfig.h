#pragma once

#include "ui/widgets/PagePlaceholder.h"

#include <memory>

// The MIC tab. The mic page with its profile manager comes with the microphone pages.
class MicConfig : public PagePlaceholder
{
public:
    explicit MicConfig (std::shared_ptr<juce::ValueTree> modelRoot);

private:
    std::shared_ptr<juce::ValueTree> root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicConfig)
};
