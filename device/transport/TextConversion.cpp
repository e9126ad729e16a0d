/*
 * Converts between UTF-16 and UTF-8 in both directions without ever failing: what cannot be
 * decoded becomes U+FFFD and the scan goes on. Each direction decodes one code point, then encodes
 * it in the other form.
 */
#include "TextConversion.h"

#include <cstdint>

namespace kelva::dice
{

std::string toUtf8 (const std::u16string& text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t c = text[i];
        // The low surrogate is consumed together with the high one. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t> (text[++i]) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;

        if (c < 0x80)
            out += static_cast<char> (c);
        else if (c < 0x800)
        {
            out += static_cast<char> (0xC0 | (c >> 6));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            // For example, U+20AC becomes E2 82 AC.
            out += static_cast<char> (0xE0 | (c >> 12));
            out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char> (0xF0 | (c >> 18));
            out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8 (const std::string& text)
{
    std::u16string out;
    out.reserve (text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        // Counts the continuation bytes the lead byte announces. The value 4 marks a byte that
        // cannot start a character, such as a stray continuation byte.
        const size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // continuation bytes.
        uint32_t c = extra == 0 ? lead : static_cast<uint32_t> (lead & (0x3F >> extra));
        bool valid = extra < 4 && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char> (text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms and encoded surrogates are no text either (an overlong "/" must not
        // become a separator).
        static constexpr uint32_t shortest[] = { 0, 0x80, 0x800, 0x10000 };
        // valid is tested first because shortest has no element for extra = 4. C0 AF decodes to
        // 0x2F, which is below 0x80 and therefore refused.
        valid = valid && c >= shortest[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (! valid)
        {
            // Only the lead byte is replaced: what follows it may be the next character.
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000)
        {
            // Reverses the pair arithmetic of toUtf8: 0x1F600 leaves 0xF600, which splits into
            // D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t> (0xD800 + (c >> 10));
            out += static_cast<char16_t> (0xDC00 + (c & 0x3FF));
        }
        else
            out += static_cast<char16_t> (c);
    }
    return out;
}

// The step through unsigned char prevents sign extension where char is signed: a byte 0xE9 gives
// 0x00E9 and not 0xFFE9.
std::u16string widenAscii (const std::string& text)
{
    std::u16string out;
    out.reserve (text.size());
    for (const char c : text)
        out += static_cast<char16_t> (static_cast<unsigned char> (c));
    return out;
}

} // namespace kelva::dice
