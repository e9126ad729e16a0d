/*
 * Checks the conversions between UTF-16 and UTF-8 against tables of exact results. Valid text must
 * convert both ways, while malformed input must become U+FFFD without swallowing its neighbours.
 * Malformed cases run in one direction only, as a replacement does not tell what it replaced.
 */
#include "device/transport/TextConversion.h"

#include <gtest/gtest.h>

using namespace kelva::dice;

TEST (TextConversion, TableOfBothDirections)
{
    struct Case
    {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // The literal is split before "b" because a hex escape takes every hex digit that follows:
    // \xB5 and b would be read as one escape.
    const Case cases[] = {
        { "ASCII", u"CLSID\\{X}", "CLSID\\{X}" },
        { "two and three bytes", u"\u00e9\u2013\uFFFF", "\xC3\xA9\xE2\x80\x93\xEF\xBF\xBF" },
        { "surrogate pair", u"a\U0001F3B5b",
          "a\xF0\x9F\x8E\xB5"
          "b" },
        { "last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (toUtf8 (c.utf16), c.utf8) << c.what;
        EXPECT_EQ (fromUtf8 (c.utf8), c.utf16) << c.what;
    }
}

TEST (TextConversion, LoneSurrogatesBecomeReplacementsAndKeepTheirNeighbours)
{
    // In the last case D800 is replaced alone, and D83C still pairs with DFB5 to give U+1F3B5.
    const std::pair<std::u16string, std::string> cases[] = {
        { std::u16string (u"a") + char16_t (0xD800) + u"b", "a\xEF\xBF\xBD"
                                                            "b" },
        { std::u16string (1, char16_t (0xDC00)) + u"x", "\xEF\xBF\xBDx" },
        { std::u16string (1, char16_t (0xD800)) + char16_t (0xD83C) + char16_t (0xDFB5),
          "\xEF\xBF\xBD\xF0\x9F\x8E\xB5" },
    };
    for (const auto& [utf16, utf8] : cases)
        EXPECT_EQ (toUtf8 (utf16), utf8);
}

TEST (TextConversion, MalformedUtf8BecomesReplacementsAndKeepsWhatFollows)
{
    // One U+FFFD is expected for each rejected byte, not for each sequence: E2 80 cut short gives
    // two, F4 90 80 80 gives four.
    const std::pair<const char*, std::pair<std::string, std::u16string>> cases[] = {
        { "missing continuation",
          { "\xC3"
            "A",
            u"\uFFFDA" } },
        { "cut short at the end", { "a\xE2\x80", u"a\uFFFD\uFFFD" } },
        { "overlong slash", { "\xC0\xAF", u"\uFFFD\uFFFD" } },
        { "overlong three-byte", { "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD" } },
        { "encoded surrogate", { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" } },
        { "past U+10FFFF", { "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" } },
        { "invalid lead", { "\xFFz", u"\uFFFDz" } },
    };
    for (const auto& [what, c] : cases)
        EXPECT_EQ (fromUtf8 (c.first), c.second) << what;
}
