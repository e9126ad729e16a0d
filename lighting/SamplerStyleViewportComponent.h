#pragma once

#include "LightingPanelsComponent.h"

// The panels of the sampler page.
class SamplerStyleViewportComponent : public LightingPanelsComponent
{
public:
    SamplerStyleViewportComponent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerStyleViewportComponent)
};
