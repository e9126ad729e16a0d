#include "AppFonts.h"

juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily)
{
    if (face == nullptr)
        return byFamily;

    return juce::Font (face);
}
