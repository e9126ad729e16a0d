/*
 * Pins down what BWFormat returns for each part of its pattern grammar and what it reports for
 * malformed patterns. Most cases go through EXPECT_FORMAT, which formats the same literal narrow
 * and wide and requires that nothing was written to the debug output. Patterns that should be
 * reported are checked by hand with a BWDebugOutputCapture, which must exist before the call. The
 * last test drives BWFormatterT directly to compare its counting pass with its writing pass.
 */
#include "installer/support/BWDebugOutput.h"
#include "installer/support/BWFormat.h"
#include "installer/support/BWFormatterT.h"
#include "testing/AsciiText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace brenwick;

namespace
{

// Moves on by one character after a hit, so overlapping hits count: "aa" occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Each case is checked with a narrow and with the same wide pattern; neither may report anything.
#define EXPECT_FORMAT(expected, pattern, ...)                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        BWDebugOutputCapture capture;                                                                                  \
        EXPECT_EQ(std::string(expected), BWFormat(pattern, ##__VA_ARGS__)) << "pattern " << pattern;                   \
        EXPECT_EQ(asciiToWide<BWWChar>(expected), BWFormat(BW_WIDE(pattern), ##__VA_ARGS__)) << "pattern " << pattern; \
        EXPECT_EQ("", capture.text()) << "pattern " << pattern;                                                        \
    } while (0)

TEST(BWFormat, ExamplesOfTheGrammar)
{
    EXPECT_FORMAT("3 of 7", "{} of {}", 3, 7);
    EXPECT_FORMAT("b-a", "{1}-{0}", "a", "b");
    // The doubled braces give one literal brace each, and the pair between them is the field.
    EXPECT_FORMAT("{5}", "{{{}}}", 5);
    EXPECT_FORMAT("    ab", "{:>6}", "ab");
    // Five fill characters are needed for width 7; two go left and the odd one goes right.
    EXPECT_FORMAT("~~ab~~~", "{:~^7}", "ab");
    EXPECT_FORMAT("true~", "{:~<5}", true);
    EXPECT_FORMAT("+5", "{:+}", 5);
    EXPECT_FORMAT("1,234,567", "{:,}", 1234567);
    EXPECT_FORMAT("000000ff", "{:08x}", 255);
    // With "#" and no width the digits follow the size of the argument: four bytes give eight
    // digits.
    EXPECT_FORMAT("0x000000ff", "{:#x}", 255u);
    // The capital type letter changes the digits but not the prefix.
    EXPECT_FORMAT("0x000000FF", "{:#X}", 255u);
    EXPECT_FORMAT("A", "{:c}", 65);
    // The macro also works without arguments, because "##" drops the comma before an empty list.
    EXPECT_FORMAT("", "");
    EXPECT_FORMAT("no fields here", "no fields here");
    EXPECT_FORMAT("x}y{", "x}}y{{");
}

TEST(BWFormat, FillAlignmentSignAndWidth)
{
    EXPECT_FORMAT("    ab", "{:6}", "ab"); // texts are right-aligned by default
    EXPECT_FORMAT("  true", "{:6}", true);
    EXPECT_FORMAT("ab    ", "{:<6}", "ab");
    EXPECT_FORMAT("  ab  ", "{:^6}", "ab");
    EXPECT_FORMAT("    ab", "{:=6}", "ab"); // "=" is ">" for texts
    // For a text the "0" is plain fill on the left.
    EXPECT_FORMAT("000ab", "{:05}", "ab");
    EXPECT_FORMAT("**12**", "{:*^6}", 12);
    // "=" puts the fill between sign and digits: one sign, six blanks and one digit make 8.
    EXPECT_FORMAT("-      5", "{:=8}", -5);
    EXPECT_FORMAT("-******5", "{:*=8}", -5);
    EXPECT_FORMAT("-0000005", "{:08}", -5);
    // The sign counts toward the width, so six zeros are added, not seven.
    EXPECT_FORMAT("+0000005", "{:+08}", 5);
    EXPECT_FORMAT(" 5", "{: }", 5);
    EXPECT_FORMAT("5", "{:-}", 5);
    EXPECT_FORMAT("-5", "{:+}", -5);
    EXPECT_FORMAT("5   ", "{:<4}", 5);
    EXPECT_FORMAT("abc", "{:2}", "abc"); // nothing is cut
    // A precision is accepted without a report but neither cuts texts nor changes numbers.
    EXPECT_FORMAT("abc", "{:.2}", "abc");
    EXPECT_FORMAT("5", "{:.2}", 5);
    // Directly after the colon an opening brace is taken as the fill character, since an alignment
    // follows it.
    EXPECT_FORMAT("{{ab", "{:{>4}", "ab");
    EXPECT_FORMAT("7", "{:}", 7);
    EXPECT_FORMAT("7", "{ 0 }", 7);
    // A leading zero in an index is harmless, and skipping argument 0 is not reported.
    EXPECT_FORMAT("7", "{01}", 6, 7);
    EXPECT_FORMAT("    7", "{:5 }", 7); // a blank ends the field format
    // A type letter that does not suit the argument is ignored without a report, as the next two
    // cases show for a text and a bool.
    EXPECT_FORMAT("5", "{:s}", 5);
    EXPECT_FORMAT("x", "{:d}", "x");
    EXPECT_FORMAT("true", "{:d}", true);
    // The first field takes the 7 and the other five take empty texts; the floating-point letters
    // are accepted and change nothing.
    EXPECT_FORMAT("7", "{:e}{:f}{:g}{:E}{:F}{:G}", 7, "", "", "", "", "");
}

TEST(BWFormat, Integers)
{
    // Hexadecimal shows the bits of a negative value in the width of its type, here 32 bits, and
    // has no minus sign.
    EXPECT_FORMAT("ffffffff", "{:x}", -1);
    EXPECT_FORMAT("FFFFFFFF", "{:X}", -1);
    // A requested plus sign has no effect in hexadecimal.
    EXPECT_FORMAT("ff", "{:+x}", 255);
    // Masked to its own 8 bits, -1 gives two digits, not the eight of an int.
    EXPECT_FORMAT("0xff", "{:#x}", int8_t{-1});
    EXPECT_FORMAT("0x00ff", "{:#x}", uint16_t{255});
    EXPECT_FORMAT("0x00000000000000ff", "{:#x}", uint64_t{255});
    // The apostrophe separates groups of eight hexadecimal digits; "," and "_" below separate
    // groups of four, while "," in decimal groups by three.
    EXPECT_FORMAT("0x00000000'000000ff", "{:#'x}", uint64_t{255});
    EXPECT_FORMAT("0x0000,1234", "{:#,x}", 0x1234u);
    EXPECT_FORMAT("1_2345", "{:_x}", 0x12345u);
    // The magnitude of INT64_MIN is one above INT64_MAX, so negating it as a signed value would
    // overflow.
    EXPECT_FORMAT("-9,223,372,036,854,775,808", "{:,}", INT64_MIN);
    EXPECT_FORMAT("18446744073709551615", "{}", UINT64_MAX);
    EXPECT_FORMAT("-2147483648", "{}", INT32_MIN);
    EXPECT_FORMAT("4294967295", "{}", UINT32_MAX);
    // The 8-bit types print as numbers, not as characters.
    EXPECT_FORMAT("-128 255 -32768", "{} {} {}", int8_t{-128}, uint8_t{255}, int16_t{-32768});
    EXPECT_FORMAT("ff 255", "{:x} {:d}", 255, 255); // a field format holds for its own field only
    EXPECT_FORMAT("0x    00ff", "{:=#10x}", uint16_t{255}); // "=" pads after the prefix
    // Prefix and four digits take 6 of the 8 places, and the default padding goes before the
    // prefix, unlike "=" above.
    EXPECT_FORMAT("  0x00ff", "{:#8x}", uint16_t{255});
    EXPECT_FORMAT("0", "{}", 0);
    EXPECT_FORMAT("0", "{:#}", 0); // the alternate form only prefixes hexadecimal
}

TEST(BWFormat, Characters)
{
    // The whole value has to be zero for this name: 0x100 below has a zero low byte and still
    // gives "?".
    EXPECT_FORMAT("NUL", "{:c}", 0);
    EXPECT_FORMAT("?", "{:c}", 200); // low byte taken as signed is below 32
    EXPECT_FORMAT("?", "{:c}", 10);
    EXPECT_FORMAT("?", "{:c}", 0x100);
    EXPECT_FORMAT("  A", "{:3c}", 65);
    EXPECT_FORMAT("~", "{:c}", uint64_t{126});
}

TEST(BWFormat, TextsPointersAndStatus)
{
    const char* nullText = nullptr;
    const BWWChar* nullWide = nullptr;
    const void* nullAddress = nullptr;
    // The placeholder for a null text ignores the width: it has 11 characters and is not padded to
    // 20.
    EXPECT_FORMAT("<<nullptr>>", "{:>20}", nullText);
    EXPECT_FORMAT("<<nullptr>>", "{}", nullWide);
    // A null address is printed as a number, unlike a null text. Sixteen digits means these cases
    // expect 8-byte pointers.
    EXPECT_FORMAT("0x0000000000000000", "{}", nullAddress);
    EXPECT_FORMAT("0x0000000000000000", "{}", nullptr);
    EXPECT_FORMAT("0xEE000020(BWSTATUS_NO_MEMORY)", "{}", BWSTATUS_NO_MEMORY);
    // 3992977440 is 0xEE000020 in decimal; the type letter changes the number and leaves the name
    // behind it.
    EXPECT_FORMAT("3992977440(BWSTATUS_NO_MEMORY)", "{:d}", BWSTATUS_NO_MEMORY);
    EXPECT_FORMAT("0xEE000020(BWSTATUS_NO_MEMORY)", "{:x}", BWSTATUS_NO_MEMORY); // upper case stays
    // The number has 10 characters, so width 12 adds two blanks before it; the name does not
    // count.
    EXPECT_FORMAT("  0x00000005(ERROR_ACCESS_DENIED)", "{:12}", BWSTATUS(5)); // field format on the number only
    EXPECT_FORMAT("std string and wide", "{} and {}", std::string("std string"), BWWString(BW_WIDE("wide")));
    EXPECT_FORMAT("array", "{}", BW_WIDE("array"));

    int local = 0;
    // The address differs from run to run, so only its form is checked: the prefix and 16
    // lower-case digits.
    const std::string address = BWFormat("{}", &local);
    ASSERT_EQ(18u, address.size());
    EXPECT_EQ("0x", address.substr(0, 2));
    EXPECT_EQ(address.find_first_not_of("0123456789abcdef", 2), std::string::npos);
}

TEST(BWFormat, UnterminatedCharacterArrayEndsAtItsSize)
{
    // There is no terminator, so the length has to come from the array type; reading it as a
    // pointer would run past the end.
    const char letters[3] = {'a', 'b', 'c'};
    EXPECT_EQ("[abc]", BWFormat("[{}]", letters));
}

TEST(BWFormat, WideTextInNarrowOutputKeepsCodeUnitsBelow256)
{
    const BWWChar text[] = {u'a', 0xE9, 0x20AC, u'b', 0};
    // Passed as a pointer, the text is read up to its terminator and not by array size.
    const BWWChar* pointer = text;
    // 0xE9 fits into one byte and is kept, while 0x20AC does not and becomes "?".
    EXPECT_EQ("a\xE9?b", BWFormat("{}", pointer));
    EXPECT_EQ(BWWString(text), BWFormat(BW_WIDE("{}"), pointer));
    // A wide fill above 255 is stored as "?"; width counts code units.
    const BWWChar pattern[] = {u'{', u':', 0x20AC, u'>', u'4', u'}', 0};
    EXPECT_EQ(BW_WIDE("??ab"), BWFormat(pattern, "ab"));
    // A fill of 0xE9 is below 256 and stays itself; the text has four code units, so width 6 adds
    // two.
    EXPECT_EQ(BW_WIDE("\xE9\xE9") + BWWString(text), BWFormat(BW_WIDE("{:\xE9>6}"), pointer));
}

TEST(BWFormat, MixedExplicitAndAutomaticPositions)
{
    BWDebugOutputCapture capture;
    // An automatic field goes on after the last explicit index: "{1}" takes the 2, then "{}" takes
    // argument 2, which is the 3.
    EXPECT_EQ("2-3", BWFormat("{1}-{}", 1, 2, 3));
    EXPECT_EQ("", capture.text()); // argument 0 lies before the highest used one
}

struct Diagnosis
{
    const char* pattern;
    // How many of the arguments 1 and 2 are passed, from 0 to 2.
    int argCount;
    const char* result;
    std::vector<const char*> messages; // each expected once per formatting pass
};

TEST(BWFormat, MalformedPatternsAreReportedAndFormattingGoesOn)
{
    // An invalid index falls back to automatic counting: "{5}" prints argument 0, and the unused
    // second argument then brings the other message. Unused arguments are reported only behind the
    // highest one used, so "{1}" with two arguments is silent and "{0}" is not. The numbers in the
    // messages are character codes, 113 for "q". After the type letter a digit starts an index
    // again, which is why "{:x5}" complains about index 5.
    const std::vector<Diagnosis> cases = {
        {"{}", 0, "", {"ERROR: brenwick::BWFormatterT<char>::FormatArgs: No argument for {} replacement field."}},
        {"a}b", 0, "ab", {": WARNING: brenwick::BWFormatterT<char>::FormatArgs: Discarding unexpected closing bracket }."}},
        {"ab}", 0, "ab", {"Discarding unexpected closing bracket }."}},
        {"x{ ", 0, "x", {"Missing closing bracket }."}},
        {"{5}", 2, "1", {"Index=5 is an invalid index specification.", "More arguments than {} replacement fields."}},
        {"{1}", 2, "2", {}},
        {"{0}", 2, "1", {"More arguments than {} replacement fields."}},
        {"{:", 1, "", {"Incomplete format specification.", "Missing closing bracket }."}},
        {"{:5", 1, "", {"Incomplete format specification.", "Missing closing bracket }."}},
        {"{:q}", 1, "1", {"Ignoring unsupported format specifier 113."}},
        {"{a}", 1, "1", {"Ignoring unexpected character 97 within {} replacement field."}},
        {"{:xd}", 1, "1", {"Ignoring unexpected character 100 within {} replacement field."}},
        {"{:x5}", 1, "1", {"Index=5 is an invalid index specification."}},
        {"{}{}", 1, "1", {"No argument for {} replacement field."}},
        {"{4294967297}", 2, "2", {}}, // the index accumulates in 32 bits and wraps to 1
    };
    for (const Diagnosis& c : cases)
    {
        BWDebugOutputCapture capture;
        std::string result;
        // The number of arguments is fixed at compile time, so each count needs its own call.
        if (c.argCount == 0)
            result = BWFormat(c.pattern);
        else if (c.argCount == 1)
            result = BWFormat(c.pattern, 1);
        else
            result = BWFormat(c.pattern, 1, 2);
        EXPECT_EQ(c.result, result) << c.pattern;
        // A pattern is formatted once to find the size and once more to write, and both passes
        // report. When the size is 0 the second pass does not happen, so "{}" without arguments
        // reports once and "{5}" reports each message twice.
        const std::size_t passes = result.empty() ? 1 : 2;
        for (const char* message : c.messages)
        {
            EXPECT_EQ(passes, occurrences(capture.text(), message)) << c.pattern << ": " << message << "\n"
                                                                    << capture.text();
        }
        // Every report is the message line followed by the pattern.
        const std::size_t reports = occurrences(capture.text(), "FormatString follows");
        // Equal counts prove that each report is followed by its own pattern on the next line.
        EXPECT_EQ(reports, occurrences(capture.text(), "arguments.\n" + std::string(c.pattern) + "\n")) << c.pattern;
        if (c.messages.empty())
        {
            EXPECT_EQ(0u, reports) << c.pattern << "\n"
                                   << capture.text();
        }
    }
}

TEST(BWFormat, DiagnosticLineHasPrefixSeverityNameAndCount)
{
    BWDebugOutputCapture capture;
    BWFormat(BW_WIDE("{}{}"), 1);
    // The result "1" is not empty, so both passes report the same text; the first half of the
    // capture is exactly one report.
    EXPECT_EQ(
        ": ERROR: brenwick::BWFormatterT<wchar_t>::FormatArgs: No argument for {} replacement field. FormatString "
        "follows, 1 arguments.\n{}{}\n",
        capture.text().substr(0, capture.text().size() / 2));
}

// The pattern line of a wide pattern is the runtime's conversion of the wide text ("%S"), not
// a narrowing that stands "?" for every unit above 255.
TEST(BWFormat, WidePatternIsEchoedAsWideText)
{
    BWDebugOutputCapture capture;
    BWFormat(BW_WIDE("x\u4E2D{}"));
    // What "%S" makes of the character depends on the runtime's locale, so the test only rules out
    // the narrowed form.
    EXPECT_EQ(std::string::npos, capture.text().find("x?{}")) << capture.text();
}

TEST(BWFormat, SizingPassCountsWhatTheWritingPassWrites)
{
    const int a = -12345;
    const char* b = "text";
    const BWFormatArg args[] = {detail::makeArg(a), detail::makeArg(b)};
    const char* pattern = "[{:*^12,}|{:>9}|{{}}]";
    // Without an area the formatter stores nothing and just counts.
    BWFormatterT<char> sizer;
    const std::size_t sized = sizer.FormatArgs(pattern, args, 2);
    // The text has 27 characters, so the 30 cells leave one for the terminator and two that must
    // keep their "#".
    std::vector<char> area(sized + 3, '#');
    // The size passed leaves out the terminator, which goes into the cell after it; the area must
    // be at least one larger.
    BWFormatterT<char> writer(area.data(), sized);
    EXPECT_EQ(sized, writer.FormatArgs(pattern, args, 2));
    EXPECT_EQ("[**-12,345***|     text|{}]", std::string(area.data()));
    EXPECT_EQ('#', area[sized + 1]); // nothing beyond the terminator slot

    // A short area stops storing but keeps counting.
    std::vector<char> small(5, '#');
    // Four characters are stored and the terminator takes the fifth cell, yet the return value is
    // still 27, so a caller can tell that the text was cut.
    BWFormatterT<char> bounded(small.data(), 4);
    EXPECT_EQ(sized, bounded.FormatArgs(pattern, args, 2));
    EXPECT_EQ("[**-", std::string(small.data(), 4));
    EXPECT_EQ('\0', small[4]);
}
