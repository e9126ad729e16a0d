#pragma once

#include "EffectComponent.h"

// What each of the seven effect blocks offers: its built-in styles, advanced sliders and tooltips.
class EffectBlockSetup
{
public:
    // Gives the block of the group ("reverbEncoder" ... "hardtuneEffect") its tooltips, styles and
    // advanced sliders, in that order; every text translated.
    static void configure (EffectComponent& block, const juce::String& group);

    // The model property that holds the group's style index ("REVERB_STYLE" ...).
    static juce::String styleProperty (const juce::String& group);
};
