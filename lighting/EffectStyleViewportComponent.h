#pragma once

#include "LightingPanelsComponent.h"

// The panels of the effects page: three panels 24 pixels apart.
class EffectStyleViewportComponent : public LightingPanelsComponent
{
public:
    EffectStyleViewportComponent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectStyleViewportComponent)
};
