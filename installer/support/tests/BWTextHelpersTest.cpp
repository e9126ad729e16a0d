/*
 * Checks the wide-text helpers: splitting, trimming, quoting, comparing, hexadecimal digits,
 * number parsing and a growable character buffer. The functions are called directly with literals,
 * and the expected values fix their edge cases, such as empty pieces, embedded NULs and the limits
 * of 32-bit numbers. The conversion tests preload the output variable so that they can tell an
 * untouched value from a written one.
 */
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWCharBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brenwick;

namespace
{
using Pieces = std::vector<BWWString>;
const BWWString kGroupMarker = BW_WIDE("{::BWICAKVPDLMTR::}");
} // namespace

TEST(BWTextHelpers, SplitKeepsEmptyPiecesAndPrefersTheLongestDelimiter)
{
    EXPECT_EQ((Pieces{BW_WIDE("a"), BW_WIDE(""), BW_WIDE("b"), BW_WIDE("")}),
              Split(BW_WIDE("a,,b;"), {BW_WIDE(","), BW_WIDE(";")}));
    EXPECT_EQ((Pieces{BW_WIDE("")}), Split(BW_WIDE(""), {BW_WIDE(",")}));
    // One delimiter always yields two pieces, even when both are empty.
    EXPECT_EQ((Pieces{BW_WIDE(""), BW_WIDE("")}), Split(BW_WIDE(","), {BW_WIDE(",")}));
    EXPECT_EQ((Pieces{BW_WIDE("abc")}), Split(BW_WIDE("abc"), {BW_WIDE("abcd")}));

    const BWWString text = BW_WIDE("k1=v1") + kGroupMarker + BW_WIDE("k2=v2") + kGroupMarker + kGroupMarker +
                           BW_WIDE("k3=v3");
    // The doubled marker has to be in the list as a delimiter of its own. With the single marker
    // alone, the two adjacent markers would leave an empty piece between k2=v2 and k3=v3.
    EXPECT_EQ((Pieces{BW_WIDE("k1=v1"), BW_WIDE("k2=v2"), BW_WIDE("k3=v3")}),
              Split(text, {kGroupMarker, kGroupMarker + kGroupMarker}));
    // Equally long delimiters at one position: the first in the list.
    EXPECT_EQ((Pieces{BW_WIDE("a"), BW_WIDE("c")}), Split(BW_WIDE("abbc"), {BW_WIDE("bb"), BW_WIDE("b")}));
    EXPECT_EQ((Pieces{BW_WIDE("x"), BW_WIDE("y")}), Split(static_cast<const BWWChar*>(BW_WIDE("x|y")), {BW_WIDE("|")}));
}

TEST(BWTextHelpers, TrimQuoteAndCompare)
{
    EXPECT_EQ(BW_WIDE("x"), Trim(BW_WIDE(" \t x \r\n")));
    EXPECT_EQ(BW_WIDE(""), Trim(BW_WIDE(" ")));
    EXPECT_EQ(BW_WIDE("\vx"), Trim(BW_WIDE("\vx "))); // a vertical tab stays
    EXPECT_EQ(BW_WIDE("server\\share"), TrimLeadingChar(BW_WIDE("\\\\server\\share"), u'\\'));
    EXPECT_EQ(BW_WIDE(""), TrimLeadingChar(BW_WIDE("\\\\"), u'\\'));
    // Quote only puts a quotation mark at each end; inner quotation marks are neither escaped nor
    // doubled.
    EXPECT_EQ(BW_WIDE("\"a \"b\"\""), Quote(BW_WIDE("a \"b\"")));

    EXPECT_TRUE(EqualsNoCase(BW_WIDE("Yes"), BW_WIDE("YES")));
    EXPECT_FALSE(EqualsNoCase(BW_WIDE("Yes"), BW_WIDE("YESS")));
    EXPECT_FALSE(EqualsNoCase(BW_WIDE("stra\u00DFe"), BW_WIDE("STRASSE")));
    EXPECT_FALSE(EqualsNoCase(BW_WIDE("\u00E9"), BW_WIDE("\u00C9"))); // no folding beyond ASCII
    // The length of 5 keeps the embedded NUL and "cd" in the string; without it the literal would
    // already end at "ab" and the case would prove nothing.
    EXPECT_TRUE(EqualsNoCase(BWWString(BW_WIDE("ab\0cd"), 5), BW_WIDE("AB"))); // up to the first NUL
    EXPECT_TRUE(StringEquals(BW_WIDE("abc"), BW_WIDE("abc")));
    EXPECT_FALSE(StringEquals(BW_WIDE("abc"), BW_WIDE("abcd")));
    EXPECT_FALSE(StringEquals(BW_WIDE("abc"), BW_WIDE("ABC")));
}

TEST(BWTextHelpers, HexDigits)
{
    // Only the low four bits count: 0x1A gives A and 0xF0 gives 0.
    EXPECT_EQ(u'A', NibbleToHexChar(0x1A));
    EXPECT_EQ(u'0', NibbleToHexChar(0xF0));
    EXPECT_EQ(-1, HexDigitValue(u'g'));
    EXPECT_EQ(15, HexDigitValue(u'f'));
    EXPECT_EQ(10, HexDigitValue(u'A'));
    EXPECT_TRUE(IsHexDigit(u'9'));
    EXPECT_FALSE(IsHexDigit(0xFF10)); // a full-width digit is no hexadecimal digit
}

TEST(BWTextHelpers, ConvertStringToNumeric)
{
    struct Case
    {
        const BWWChar* text;
        uint32_t status;
        uint32_t value;
    };
    // A minus sign is accepted for unsigned targets and wraps modulo 2^32, so -1 becomes
    // 4294967295. Text with no digits or with trailing letters is a format error, while a
    // well-formed number that is too large is a range error.
    const Case unsignedCases[] = {
        {BW_WIDE("  42"), 0, 42},
        {BW_WIDE("0x1F"), 0, 31},
        {BW_WIDE("0X1f "), 0, 31},
        {BW_WIDE("12 abc"), 0, 12}, // what follows white space is not examined
        {BW_WIDE("-1"), 0, 4294967295u},
        {BW_WIDE("+7\t"), 0, 7},
        {BW_WIDE("4294967295"), 0, 4294967295u},
        {BW_WIDE(""), BWSTATUS_INVALID_FORMAT, 0},
        {BW_WIDE("   "), BWSTATUS_INVALID_FORMAT, 0},
        {BW_WIDE("12abc"), BWSTATUS_INVALID_FORMAT, 0},
        {BW_WIDE("0x"), BWSTATUS_INVALID_FORMAT, 0},
        {BW_WIDE("-0x1F"), BWSTATUS_INVALID_FORMAT, 0}, // the base is chosen before the sign
        {BW_WIDE("- 5"), BWSTATUS_INVALID_FORMAT, 0},
        {BW_WIDE("4294967296"), BWSTATUS_OUT_OF_RANGE, 0},
        {BW_WIDE("0x100000000"), BWSTATUS_OUT_OF_RANGE, 0},
        {BW_WIDE("99999999999999999999999"), BWSTATUS_OUT_OF_RANGE, 0},
    };
    for (const Case& c : unsignedCases)
    {
        // The pattern must survive a failed conversion, because callers may rely on their variable
        // keeping its earlier value.
        uint32_t value = 0xCDCDCDCD;
        EXPECT_EQ(c.status, BWConvertStringToNumeric(c.text, value));
        EXPECT_EQ(c.status == 0 ? c.value : 0xCDCDCDCD, value);
    }

    // Hexadecimal text is not reinterpreted as a bit pattern: 0x80000000 is 2147483648, one above
    // INT32_MAX, and is out of range instead of becoming INT32_MIN.
    const struct
    {
        const BWWChar* text;
        uint32_t status;
        int32_t value;
    } signedCases[] = {
        {BW_WIDE("-2147483648"), 0, INT32_MIN},
        {BW_WIDE("2147483647"), 0, INT32_MAX},
        {BW_WIDE("0x7fffffff"), 0, INT32_MAX},
        {BW_WIDE("2147483648"), BWSTATUS_OUT_OF_RANGE, 0},
        {BW_WIDE("-2147483649"), BWSTATUS_OUT_OF_RANGE, 0},
        {BW_WIDE("0x80000000"), BWSTATUS_OUT_OF_RANGE, 0},
        {BW_WIDE("\x0B\x0C-12\r"), 0, -12},
    };
    for (const auto& c : signedCases)
    {
        int32_t value = -77;
        EXPECT_EQ(c.status, BWConvertStringToNumeric(c.text, value));
        EXPECT_EQ(c.status == 0 ? c.value : -77, value);
    }
    uint32_t untouched = 5;
    EXPECT_EQ(BWSTATUS_INVALID_FORMAT, BWConvertStringToNumeric(nullptr, untouched));
}

TEST(BWTextHelpers, WCharBufferGrowsInBlocks)
{
    BWWCharBuffer buffer(8);
    EXPECT_EQ(0u, buffer.Assign(BW_WIDE("0123456789")));
    // Ten characters and the terminator need 11 places, which round up to two blocks of 8.
    EXPECT_EQ(16u, buffer.capacity());
    EXPECT_EQ(BWWString(BW_WIDE("0123456789")), buffer.data());
    EXPECT_EQ(0u, buffer.Assign(BW_WIDE("abc")));
    // A shorter text keeps the larger block; capacity does not shrink until Free.
    EXPECT_EQ(16u, buffer.capacity());
    EXPECT_EQ(BWWString(BW_WIDE("abc")), buffer.data());
    // Index 4 held '4' from the first text and lies beyond the new terminator at index 3, so zero
    // here proves that the old tail was cleared.
    EXPECT_EQ(0, buffer.data()[4]); // the rest is zero-filled
    EXPECT_EQ(0u, buffer.Assign(BW_WIDE("")));
    EXPECT_EQ(BWWString(), buffer.data());
    buffer.Free();
    EXPECT_EQ(0u, buffer.capacity());
    EXPECT_EQ(nullptr, buffer.data());
}
