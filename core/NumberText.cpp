#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
bool isWord (const char* text, size_t at, const char* word)
{
    for (size_t k = 0; word[k] != 0; ++k)
        if (text[at + k] == 0 || (text[at + k] | 0x20) != word[k])
            return false;
    return true;
}

const juce::String tooLarge = "it holds a number that cannot be held as written";

// Where the number of a text begins (past white space and a sign) and where its white space at the
// end begins; false when there is nothing between them.
bool numberBounds (const char* text, size_t& from, size_t& to)
{
    from = 0;
    while (NumberText::isAsciiSpace (text[from]))
        ++from;
    if (text[from] == '-' || text[from] == '+')
        ++from;
    to = std::strlen (text);
    while (to > from && NumberText::isAsciiSpace (text[to - 1]))
        --to;
    return to > from;
}

// Past the word "nan", "inf" or "infinity" at from; from itself when there is none.
size_t pastNumberWord (const char* text, size_t from)
{
    if (isWord (text, from, "infinity"))
        return from + 8;
    if (isWord (text, from, "inf") || isWord (text, from, "nan"))
        return from + 3;
    return from;
}
} // namespace

juce::String NumberText::check (const char* text, size_t from, size_t& end)
{
    // The JSON parser adds up the leading digits in a signed 64-bit integer, whatever follows them.
    uint64_t value = 0;
    auto i = from;
    for (; NumberText::isDigit (text[i]); ++i)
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
        for (++i; NumberText::isDigit (text[i]); ++i)
            nonZeroDigit = nonZeroDigit || text[i] != '0';
    if (text[i] == 'e' || text[i] == 'E')
    {
        auto j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        while (text[j] == '0')
            ++j;
        int significant = 0;
        for (; NumberText::isDigit (text[j]); ++j)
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

bool NumberText::isWhollyANumber (const juce::String& string)
{
    const char* text = string.toRawUTF8();
    size_t from = 0, to = 0;
    if (! numberBounds (text, from, to))
        return false;
    if (const auto pastWord = pastNumberWord (text, from); pastWord != from)
        return pastWord == to;
    // Digits, a point and digits (on at least one side), then an exponent with digits.
    auto i = from;
    size_t digits = 0;
    for (; NumberText::isDigit (text[i]); ++i)
        ++digits;
    if (text[i] == '.')
        for (++i; NumberText::isDigit (text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (text[i] == 'e' || text[i] == 'E')
    {
        ++i;
        if (text[i] == '+' || text[i] == '-')
            ++i;
        if (! NumberText::isDigit (text[i]))
            return false;
        while (NumberText::isDigit (text[i]))
            ++i;
    }
    return i == to;
}

bool NumberText::isHeldAsWritten (const juce::String& string)
{
    if (! isWhollyANumber (string))
        return false;
    const char* text = string.toRawUTF8();
    size_t from = 0, to = 0;
    numberBounds (text, from, to);
    if (pastNumberWord (text, from) != from)
        return false;
    size_t end = from;
    return check (text, from, end).isEmpty();
}
