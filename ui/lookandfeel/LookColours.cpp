/*
 * Adjusts a colour's saturation for focus, then its contrast for one state, with down taking
 * precedence over over.
 */
#include "LookColours.h"

juce::Colour baseColourForState (juce::Colour colour, bool focused, bool over, bool down)
{
    const auto base = colour.withMultipliedSaturation (focused ? 1.3f : 0.9f);

    if (down)
        return base.contrasting (0.2f);

    if (over)
        return base.contrasting (0.1f);

    return base;
}
