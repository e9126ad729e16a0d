#pragma once

#include <juce_graphics/juce_graphics.h>

// Element colours as the model stores them: eight upper-case hexadecimal digits AARRGGBB when
// written; read as the text's hexadecimal digits in order, anything else skipped, so a text
// without digits is the fully transparent "no colour".
struct ColourText
{
    static juce::Colour read (const juce::var& text);
    static juce::String write (juce::Colour colour);
};
