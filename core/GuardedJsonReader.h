#pragma once

#include <juce_core/juce_core.h>

// The one way to read JSON that a user or a damaged disk can hand us. The framework's parser
// recurses once per nesting level, adds up integers and exponents in signed integers without a
// check, and turns numbers a double cannot hold into infinity or zero, so the text is measured
// first: nested too deep, with a bracket closed that was never opened or one left open, or holding
// a number that cannot be read as written, it is treated as not JSON and never reaches the parser.
class GuardedJsonReader
{
public:
    struct Limits
    {
        // Our tables nest three levels; the parser's stack use stays small far below this.
        int maxDepth = 64;
        // The parser's objects find a member by looking through all of them, so a list's cost
        // grows with the square of its length; a sample table holds at most this many samples
        // (it adds none past them) and still reads in a moment.
        int maxMembers = 20000;
    };

    // The parser's result, or a failure with the reason when the text is refused.
    static juce::Result parse (const juce::String& text, juce::var& result, const Limits& limits);
    static juce::Result parse (const juce::String& text, juce::var& result);

    // Empty when the text is within the limits; otherwise why not. Walks the text once, without
    // recursion, as the parser reads it.
    static juce::String checkText (const juce::String& text, const Limits& limits);
};
