#include "AppFonts.h"

// A typeface loaded from memory on Windows is named "Play-Bold" with no style, and the
// system would not find its bold face. Loading it makes the family available to this
// process, so the font is asked for by family and style instead.
juce::Font playFontOfFace (const juce::Typeface::Ptr&, const juce::Font& byFamily)
{
    return byFamily;
}

// The system draws a character that a font lacks in a font that has it.
void fallBackToTheCjkFamily()
{}

// The system answers with styles of some family for any name: the list tells.
bool isFamilyInstalled (const juce::String& family)
{
    return juce::Font::findAllTypefaceNames().contains (family);
}

// The system finds its default family without a list.
void pickDefaultFamilyAhead()
{}
