#include "AppFonts.h"

// A typeface loaded from memory on Windows is named "Play-Bold" with no style, and the
// system would not find its bold face. Loading it makes the family available to this
// process, so the font is asked for by family and style instead.
juce::Font playFontOfFace (const juce::Typeface::Ptr&, const juce::Font& byFamily)
{
    return byFamily;
}

// The system's fonts are found without reading a list first.
void startReadingSystemFonts()
{}

void waitForSystemFonts()
{}
