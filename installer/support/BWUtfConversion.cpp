/*
 * Converts text strictly between UTF-16 and UTF-8, rejecting malformed input instead of putting in
 * substitute characters. Both directions decode one code point at a time into a local string,
 * which is moved to the caller's output only after the whole input has passed. The output is
 * cleared first, so a failure never leaves partial text behind. String lengths set the bounds, so
 * NUL is converted like other characters.
 */
#include "BWUtfConversion.h"

#include <cstdint>

namespace brenwick
{

namespace
{

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Picks the shortest form for the code point. U+20AC takes three bytes: 0xE0 | 0x02, 0x80 | 0x02
// and 0x80 | 0x2C, that is E2 82 AC.
void appendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

BWSTATUS BWUtf16ToUtf8(const BWWString& utf16, std::string& utf8)
{
    utf8.clear();
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const uint32_t unit = static_cast<uint16_t>(utf16[i]);
        // A high surrogate consumes its low half further down, so a low one met here has no
        // partner.
        if (isLowSurrogate(unit))
            return BWSTATUS_CONVERSION_FAILED;
        if (!isHighSurrogate(unit))
        {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 == utf16.size() || !isLowSurrogate(static_cast<uint16_t>(utf16[i + 1])))
            return BWSTATUS_CONVERSION_FAILED;
        const uint32_t low = static_cast<uint16_t>(utf16[++i]);
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
    utf8 = std::move(out);
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWUtf8ToUtf16(const std::string& utf8, BWWString& utf16)
{
    utf16.clear();
    BWWString out;
    // Enough for the whole result: one to three bytes give one unit, four bytes give two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const uint32_t lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        uint32_t codePoint = 0;
        // Smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and is
        // refused as overlong.
        uint32_t minimum = 0;
        if (lead < 0x80)
        {
            length = 1, codePoint = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2, codePoint = lead & 0x1F, minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3, codePoint = lead & 0x0F, minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4, codePoint = lead & 0x07, minimum = 0x10000;
        }
        else
        {
            // Bytes 80 to BF only continue a sequence, and F8 and above never occur in UTF-8.
            return BWSTATUS_CONVERSION_FAILED;
        }
        // Must come before the loop below, which reads up to utf8[i + length - 1].
        if (i + length > utf8.size())
            return BWSTATUS_CONVERSION_FAILED;
        for (std::size_t k = 1; k < length; ++k)
        {
            const uint32_t next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return BWSTATUS_CONVERSION_FAILED;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return BWSTATUS_CONVERSION_FAILED;
        if (codePoint < 0x10000)
        {
            out += static_cast<BWWChar>(codePoint);
        }
        else
        {
            // The remaining 20 bits are split in half: 0x1F600 leaves 0xF600, which gives D800 +
            // 3D and DC00 + 200.
            codePoint -= 0x10000;
            out += static_cast<BWWChar>(0xD800 + (codePoint >> 10));
            out += static_cast<BWWChar>(0xDC00 + (codePoint & 0x3FF));
        }
        i += length;
    }
    utf16 = std::move(out);
    return BWSTATUS_SUCCESS;
}

} // namespace brenwick
