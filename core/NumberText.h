#pragma once

#include <juce_core/juce_core.h>

// Numbers written as text, measured before the framework reads them: its double reader adds an
// exponent's digits up in an int without a check, and turns what a double cannot hold into
// infinity or zero; its JSON parser adds the leading digits up in a signed 64-bit integer.
class NumberText
{
public:
    // Empty when the number whose digits (or decimal point) begin at text[from] reads as written;
    // otherwise why not. end is set past the number as the framework reads it. text ends with a
    // zero byte.
    static juce::String check (const char* text, size_t from, size_t& end);

    // True when the whole text, white space around it aside, is one number: an optional sign, then
    // digits with an optional fraction and exponent, or the framework's words "nan" and "inf"
    // ("infinity" too), in any letter case.
    static bool isWhollyANumber (const juce::String& text);

    // True when the text is wholly a number that a double holds as it is written: finite, and not
    // zero unless its digits are.
    static bool isHeldAsWritten (const juce::String& text);

    // As the framework's readers take them: ASCII only.
    static bool isDigit (char c) { return c >= '0' && c <= '9'; }
    static bool isAsciiSpace (char c) { return c == ' ' || (c >= 9 && c <= 13); }
};
