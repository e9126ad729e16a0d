/*
 * Converts colours to and from text; six digits such as FF0000 read with alpha zero.
 */
#include "ColourText.h"

juce::Colour ColourText::read (const juce::var& text)
{
    return juce::Colour ((juce::uint32) text.toString().getHexValue32());
}

juce::String ColourText::write (juce::Colour colour)
{
    return colour.toDisplayString (true);
}
