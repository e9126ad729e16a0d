/*
 * Gives the base class a single panel, 908 by 287.
 */
#include "CoughBleepStyleViewportComponent.h"

CoughBleepStyleViewportComponent::CoughBleepStyleViewportComponent()
    : LightingPanelsComponent ({ juce::Rectangle<int> (0, 0, 908, 287) })
{}
