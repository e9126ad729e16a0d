#include "GuardedJsonReader.h"

#include "NumberText.h"

#include <vector>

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
            // Past the document's end the parser stops reading, but a closing bracket there would
            // take the count below the first level.
            if (depth == 0)
                return "it closes a bracket that was never opened";
            --depth;
            ++i;
        }
        else if (c == '-' || NumberText::isDigit (c))
        {
            // After a minus the parser skips white space, then takes whatever character comes
            // as the first digit, brackets and quotes too.
            if (c == '-')
                for (++i; NumberText::isAsciiSpace (text[i]); ++i)
                {}
            if (! NumberText::isDigit (text[i]))
                return "it holds a minus sign without a number";
            size_t end = i;
            if (const auto reason = NumberText::check (text, i, end); reason.isNotEmpty())
                return reason;
            i = end;
        }
        else
        {
            ++i;
        }
    }
    if (depth > 0)
        return "it leaves a bracket open";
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
