/*
 * Gives the base class three 908-wide panels side by side, starting 932 apart.
 */
#include "EffectStyleViewportComponent.h"

EffectStyleViewportComponent::EffectStyleViewportComponent()
    : LightingPanelsComponent ({ juce::Rectangle<int> (0, 0, 908, 287), juce::Rectangle<int> (932, 0, 908, 287),
                                 juce::Rectangle<int> (1864, 0, 908, 287) })
{}
