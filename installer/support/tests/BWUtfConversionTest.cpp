/*
 * Checks conversion between UTF-16 and UTF-8 in both directions and the refusal of malformed
 * input. Well-formed samples must convert to each other exactly, while broken ones must return the
 * conversion error. The output strings start with stale text, so the tests also prove that success
 * replaces the old content and failure empties it.
 */
#include "installer/support/BWUtfConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace brenwick;

namespace
{
constexpr uint32_t kConversionFailed = 0xEE00003Bu;

struct UtfCase
{
    const char* what;
    BWWString utf16;
    std::string utf8;
};

// Each number becomes exactly one UTF-16 unit with no checking, which makes it possible to build
// lone surrogates.
BWWString Units(std::initializer_list<uint32_t> units)
{
    BWWString text;
    for (const uint32_t unit : units)
        text += static_cast<BWWChar>(unit);
    return text;
}
} // namespace

TEST(BWUtfConversion, WellFormedTextConvertsBothWays)
{
    // The samples sit on the edges of the encoding lengths. The pair D800 DC00 is U+10000, the
    // first code point needing four UTF-8 bytes, and DBFF DFFF is U+10FFFF, the last one.
    const UtfCase cases[] = {
        {"empty", {}, ""},
        {"ASCII", BW_WIDE("Ravix\\setup"), "Ravix\\setup"},
        {"two-byte", Units({0xE9, 0x3A9}), "\xC3\xA9\xCE\xA9"},
        {"three-byte, last of the BMP", Units({0x20AC, 0xFFFD, 0xFFFF}), "\xE2\x82\xAC\xEF\xBF\xBD\xEF\xBF\xBF"},
        {"surrogate pair", Units({'a', 0xD83D, 0xDE00, 'b'}), "a\xF0\x9F\x98\x80"
                                                              "b"},
        {"first and last pair", Units({0xD800, 0xDC00, 0xDBFF, 0xDFFF}), "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases)
    {
        std::string utf8 = "stale";
        EXPECT_EQ(BWUtf16ToUtf8(c.utf16, utf8).value, 0u) << c.what;
        EXPECT_EQ(utf8, c.utf8) << c.what;
        BWWString utf16 = BW_WIDE("stale");
        EXPECT_EQ(BWUtf8ToUtf16(c.utf8, utf16).value, 0u) << c.what;
        EXPECT_EQ(utf16, c.utf16) << c.what;
    }
}

TEST(BWUtfConversion, LoneSurrogatesAreRefusedWithoutTakingTheirNeighbours)
{
    // A high surrogate must be followed directly by a low one. In D800 D800 DC00 the first unit is
    // alone, so the whole text is refused although a valid pair follows.
    const std::pair<const char*, BWWString> cases[] = {
        {"high at the end", Units({'a', 0xD800})},
        {"high before a letter", Units({0xD800, 'b'})},
        {"high before a high", Units({0xD800, 0xD800, 0xDC00})},
        {"low alone", Units({0xDC00})},
        {"low before high", Units({0xDC00, 0xD800})},
    };
    for (const auto& [what, utf16] : cases)
    {
        std::string utf8 = "stale";
        EXPECT_EQ(BWUtf16ToUtf8(utf16, utf8).value, kConversionFailed) << what;
        EXPECT_TRUE(utf8.empty()) << what;
    }
}

TEST(BWUtfConversion, MalformedUtf8IsRefused)
{
    // Decoding the bits alone would not catch these: C0 AF and E0 80 AF both yield 0x2F, a slash
    // in too many bytes, ED A0 80 yields the surrogate D800, and F4 90 80 80 yields 0x110000. The
    // "A" is a separate literal because the hexadecimal escape would otherwise absorb it.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "\xC3"},
        {"truncated four-byte", "\xF0\x9F\x98"},
        {"continuation alone", "\x80"},
        {"missing continuation", "\xC3"
                                 "A"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three-byte", "\xE0\x80\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"invalid lead", "\xFF"},
    };
    for (const auto& [what, utf8] : cases)
    {
        BWWString utf16 = BW_WIDE("stale");
        EXPECT_EQ(BWUtf8ToUtf16(utf8, utf16).value, kConversionFailed) << what;
        EXPECT_TRUE(utf16.empty()) << what;
    }
}
