/*
 * Gives the base class one panel covering the whole 1075 x 287 design area.
 */
#include "SamplerStyleViewportComponent.h"

SamplerStyleViewportComponent::SamplerStyleViewportComponent()
    : LightingPanelsComponent ({ juce::Rectangle<int> (0, 0, 1075, 287) })
{}
