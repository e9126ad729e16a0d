#include "GuardedJsonReader.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiSpace (char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

const juce::String tooLarge = "it holds a number that cannot be held as written";

// Checks the number whose first digit is at from, as the parser reads it, and sets end past it.
juce::String checkNumber (const char* text, size_t from, size_t& end)
{
    // The parser adds up the leading digits in a signed 64-bit integer, whatever follows them.
    uint64_t value = 0;
    auto i = from;
    for (; isDigit (text[i]); ++i)
    {
        const auto digit = (uint64_t) (text[i] - '0');
        if (value > ((uint64_t) INT64_MAX - digit) / 10)
            return tooLarge;
        value = value * 10 + digit;
    }
    if (text[i] != '.' && text[i] != 'e' && text[i] != 'E')
    {
        end = i;
        return {};
    }

    // A fraction or an exponent: the framework reads it as a double, adding the exponent's
    // digits up in an int. Four significant digits reach far past what a double holds.
    bool nonZeroDigit = value != 0;
    if (text[i] == '.')
        for (++i; isDigit (text[i]); ++i)
            nonZeroDigit = nonZeroDigit || text[i] != '0';
    if (text[i] == 'e' || text[i] == 'E')
    {
        auto j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        while (text[j] == '0')
            ++j;
        int significant = 0;
        for (; isDigit (text[j]); ++j)
            if (++significant > 4)
                return tooLarge;
    }
    auto position = juce::CharPointer_UTF8 (text + from);
    const auto number = juce::CharacterFunctions::readDoubleValue (position);
    end = (size_t) (position.getAddress() - text);
    if (! std::isfinite (number) || (number == 0.0 && nonZeroDigit))
        return tooLarge;
    return {};
}
} // namespace

juce::String GuardedJsonReader::checkText (const juce::String& string, const Limits& limits)
{
    const char* text = string.toRawUTF8(); // ends with a zero byte, as the parser's reading does
    int depth = 0;
    std::vector<int> members ((size_t) limits.maxDepth + 1, 1);
    size_t i = 0;
    while (text[i] != 0)
    {
        const auto c = text[i];
        if (c == '"' || c == '\'')
        {
            // A string runs to the same quote; a backslash takes the character after it.
            for (++i; text[i] != 0 && text[i] != c; ++i)
                if (text[i] == '\\' && text[i + 1] != 0)
                    ++i;
            if (text[i] != 0)
                ++i;
        }
        else if (c == '{' || c == '[')
        {
            if (++depth > limits.maxDepth)
                return "it nests more than " + juce::String (limits.maxDepth) + " levels deep";
            members[(size_t) depth] = 1;
            ++i;
        }
        else if (c == ',')
        {
            if (depth > 0 && ++members[(size_t) depth] > limits.maxMembers)
                return "it holds a list of more than " + juce::String (limits.maxMembers) + " items";
            ++i;
        }
        else if (c == '}' || c == ']')
        {
            --depth;
            ++i;
        }
        else if (c == '-' || isDigit (c))
        {
            // After a minus the parser skips white space, then takes whatever character comes
            // as the first digit, brackets and quotes too.
            if (c == '-')
                for (++i; isAsciiSpace (text[i]); ++i)
                {}
            if (! isDigit (text[i]))
                return "it holds a minus sign without a number";
            size_t end = i;
            if (const auto reason = checkNumber (text, i, end); reason.isNotEmpty())
                return reason;
            i = end;
        }
        else
        {
            ++i;
        }
    }
    return {};
}

juce::Result GuardedJsonReader::parse (const juce::String& text, juce::var& result, const Limits& limits)
{
    if (const auto reason = checkText (text, limits); reason.isNotEmpty())
        return juce::Result::fail (reason);
    return juce::JSON::parse (text, result);
}

juce::Result GuardedJsonReader::parse (const juce::String& text, juce::var& result)
{
    return parse (text, result, Limits {});
}
