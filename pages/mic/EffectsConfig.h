#pragma once

#include "ui/widgets/PagePlaceholder.h"

#include <memory>

// The EFFECTS tab of the full-size model.
class EffectsConfig : public PagePlaceholder
{
public:
    explicit EffectsConfig (std::shared_ptr<juce::ValueTree> modelRoot);

private:
    std::shared_ptr<juce::ValueTree> root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsConfig)
};
