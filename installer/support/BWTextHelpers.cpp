/*
 * Locale-independent helpers for splitting, trimming, quoting and comparing wide text and for
 * reading 32-bit numbers from it. Both numeric conversions go through convert, which skips leading
 * space, picks the base and checks what follows the digits; parseNumber accumulates the magnitude,
 * and a lambda applies the sign and stores the value. The caller's variable is written only on
 * success.
 */
#include "BWTextHelpers.h"

namespace brenwick
{

namespace
{

bool isWhiteSpace(BWWChar c)
{
    return c == u' ' || (c >= 0x09 && c <= 0x0D);
}

// Narrower than isWhiteSpace: vertical tab and form feed are not trimmed.
bool isTrimmed(BWWChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Folds A to Z only; accented letters still differ by case.
BWWChar asciiLower(BWWChar c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<BWWChar>(c - u'A' + u'a') : c;
}

enum class ParseResult
{
    Ok,
    NoDigits,
    OutOfRange
};

// The wide C library conversion (wcstol/wcstoul) on UTF-16 text, with the 32-bit ranges Windows
// gives long and unsigned long; the same on every platform.
struct ParsedNumber
{
    ParseResult result = ParseResult::NoDigits;
    bool negative = false;
    uint64_t magnitude = 0;
    const BWWChar* end = nullptr;
};

ParsedNumber parseNumber(const BWWChar* p, unsigned base, uint64_t limit)
{
    ParsedNumber parsed;
    parsed.end = p;
    if (*p == u'+' || *p == u'-')
    {
        parsed.negative = *p == u'-';
        ++p;
    }
    // The prefix is skipped only if a hex digit follows. For a bare "0x" the number is the 0 and
    // end points at the x, which convert then rejects.
    if (base == 16 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && HexDigitValue(p[2]) >= 0)
        p += 2;
    bool overflow = false;
    const BWWChar* digits = p;
    for (int digit; (digit = HexDigitValue(*p)) >= 0 && static_cast<unsigned>(digit) < base; ++p)
    {
        parsed.magnitude = parsed.magnitude * base + static_cast<unsigned>(digit);
        if (parsed.magnitude > limit)
        {
            // Scanning goes on after an overflow so that end lands behind the last digit.
            overflow = true;
            parsed.magnitude = limit + 1; // keeps the accumulator bounded
        }
    }
    if (p == digits)
        return parsed; // nothing consumed, not even the sign
    parsed.end = p;
    parsed.result = overflow ? ParseResult::OutOfRange : ParseResult::Ok;
    return parsed;
}

template <typename Store>
BWSTATUS convert(const BWWChar* text, uint64_t limit, Store store)
{
    if (text == nullptr)
        return BWSTATUS_INVALID_FORMAT;
    while (isWhiteSpace(*text))
        ++text;
    // The base is chosen before any sign is read, so "-0x10" is parsed as decimal, stops at the x
    // and is invalid. A leading zero does not mean octal: "010" is ten.
    const unsigned base = (text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) ? 16 : 10;
    const ParsedNumber parsed = parseNumber(text, base, limit);
    if (parsed.result == ParseResult::NoDigits)
        return BWSTATUS_INVALID_FORMAT;
    // Tested before the trailing text, so "99999999999x" is out of range rather than malformed.
    if (parsed.result == ParseResult::OutOfRange)
        return BWSTATUS_OUT_OF_RANGE;
    // Only the character right after the number counts: "12 abc" gives 12, "12abc" fails.
    if (*parsed.end != 0 && !isWhiteSpace(*parsed.end))
        return BWSTATUS_INVALID_FORMAT;
    return store(parsed);
}

} // namespace

// Cuts at the earliest delimiter, and at the longest if several start there. Adjacent or trailing
// delimiters give empty pieces, and empty text gives one empty piece.
std::vector<BWWString> Split(const BWWString& text, const std::vector<BWWString>& delimiters)
{
    std::vector<BWWString> pieces;
    std::size_t position = 0;
    for (;;)
    {
        std::size_t best = BWWString::npos;
        std::size_t bestLength = 0;
        for (const BWWString& delimiter : delimiters)
        {
            // An empty delimiter would match at the current position with length 0, and the loop
            // could stop advancing.
            if (delimiter.empty())
                continue;
            const std::size_t found = text.find(delimiter, position);
            if (found == BWWString::npos)
                continue;
            if (found < best || (found == best && delimiter.size() > bestLength))
            {
                best = found;
                bestLength = delimiter.size();
            }
        }
        if (best == BWWString::npos)
        {
            pieces.push_back(text.substr(position));
            return pieces;
        }
        pieces.push_back(text.substr(position, best - position));
        position = best + bestLength;
    }
}

std::vector<BWWString> Split(const BWWChar* text, const std::vector<BWWString>& delimiters)
{
    // A null text is split like an empty one.
    return Split(BWWString(text != nullptr ? text : BW_WIDE("")), delimiters);
}

BWWString Trim(const BWWString& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

BWWString TrimLeadingChar(const BWWString& text, BWWChar c)
{
    std::size_t first = 0;
    while (first < text.size() && text[first] == c)
        ++first;
    return text.substr(first);
}

BWWString Quote(const BWWString& text)
{
    BWWString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    quoted += text;
    quoted += u'"';
    return quoted;
}

bool EqualsNoCase(const BWWString& a, const BWWChar* b)
{
    // Null equals nothing here, not even an empty string; in StringEquals two nulls are equal.
    if (b == nullptr)
        return false;
    // Comparison ends at the first NUL, even one embedded in the string.
    const BWWChar* p = a.c_str();
    for (; *p != 0 && *b != 0; ++p, ++b)
    {
        if (asciiLower(*p) != asciiLower(*b))
            return false;
    }
    return *p == 0 && *b == 0;
}

bool StringEquals(const BWWChar* a, const BWWChar* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    for (; *a == *b; ++a, ++b)
    {
        if (*a == 0)
            return true;
    }
    return false;
}

bool IsHexDigit(BWWChar c)
{
    return HexDigitValue(c) >= 0;
}

BWWChar NibbleToHexChar(uint32_t value)
{
    return static_cast<BWWChar>(u"0123456789ABCDEF"[value & 0xF]);
}

int HexDigitValue(BWWChar c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

BWSTATUS BWConvertStringToNumeric(const BWWChar* text, int32_t& value)
{
    // A negative magnitude may reach 2^31.
    return convert(text, uint64_t{0x80000000}, [&](const ParsedNumber& parsed) -> BWSTATUS {
        // Here -2147483648 is accepted and 2147483648 is not.
        if (!parsed.negative && parsed.magnitude > 0x7FFFFFFF)
            return BWSTATUS_OUT_OF_RANGE;
        // Negated in 64 bits, because 2^31 does not fit in int32_t.
        value = parsed.negative ? static_cast<int32_t>(-static_cast<int64_t>(parsed.magnitude))
                                : static_cast<int32_t>(parsed.magnitude);
        return BWSTATUS_SUCCESS;
    });
}

BWSTATUS BWConvertStringToNumeric(const BWWChar* text, uint32_t& value)
{
    return convert(text, uint64_t{0xFFFFFFFF}, [&](const ParsedNumber& parsed) -> BWSTATUS {
        // As wcstoul: a minus sign negates in the unsigned type.
        const auto magnitude = static_cast<uint32_t>(parsed.magnitude);
        // "-1" gives 4294967295.
        value = parsed.negative ? static_cast<uint32_t>(0u - magnitude) : magnitude;
        return BWSTATUS_SUCCESS;
    });
}

} // namespace brenwick
