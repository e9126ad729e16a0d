#pragma once

#include "ui/widgets/ColourPalette.h"

#include "ui/widgets/PagePlaceholder.h"

#include <memory>

// The LIGHTING tab, given the recent and the predefined colours the pickers will offer.
class LightingConfig : public PagePlaceholder
{
public:
    LightingConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette& recentColours,
                    ColourPalette& predefinedColours);

private:
    std::shared_ptr<juce::ValueTree> root;
    ColourPalette& recent;
    ColourPalette& predefined;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightingConfig)
};
