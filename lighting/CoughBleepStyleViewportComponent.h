#pragma once

#include "LightingPanelsComponent.h"

// The panels of the cough and bleep page.
class CoughBleepStyleViewportComponent : public LightingPanelsComponent
{
public:
    CoughBleepStyleViewportComponent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoughBleepStyleViewportComponent)
};
