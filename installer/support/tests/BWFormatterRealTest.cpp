/*
 * Checks how the formatter writes doubles and floats in fixed-point form. The two format helpers
 * each run one formatter over a zeroed stack array and return just the characters it counted, so
 * every case compares plain strings. A spec left at its defaults gives six decimals, and the
 * precision helper builds the specs that ask for another number.
 */
#include "installer/support/BWFormatterT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace brenwick;

namespace
{

BWFormatSpec precision(uint16_t digits)
{
    BWFormatSpec fieldSpec;
    // The flag is what makes a precision of 0 mean "no decimals" instead of the default six.
    fieldSpec.flags = BWFormatSpec::kPrecisionGiven;
    fieldSpec.precision = digits;
    return fieldSpec;
}

std::string formatDouble(double value, const BWFormatSpec& fieldSpec = {})
{
    char area[64] = {};
    BWFormatterImplT<char> formatter(area, sizeof(area) - 1);
    formatter.FormatDouble(value, fieldSpec);
    return std::string(area, formatter.count());
}

std::string formatFloat(float value, const BWFormatSpec& fieldSpec = {})
{
    char area[64] = {};
    BWFormatterImplT<char> formatter(area, sizeof(area) - 1);
    formatter.FormatFloat(value, fieldSpec);
    return std::string(area, formatter.count());
}

} // namespace

TEST(BWFormatterReal, FixedPointWithHalfUpRounding)
{
    struct Case
    {
        double value;
        BWFormatSpec fieldSpec;
        const char* expected;
    };
    BWFormatSpec grouped;
    grouped.grouping = ',';
    BWFormatSpec centred = precision(1);
    centred.width = 7;
    centred.alignment = '^';
    centred.fill = '*';
    BWFormatSpec signAware = precision(0);
    signAware.width = 5;
    signAware.alignment = '=';
    signAware.fill = '0';
    // Halves round away from zero: -0.25 to one digit is 2.5 tenths and becomes -0.3. A round-up
    // can carry, so 0.96 gives 1.0 and 9.999 gives 10.00. Negative zero loses its sign. Centring
    // "0.5" in 7 columns leaves four fill characters, two on each side.
    const Case cases[] = {
        {1.5, {}, "1.500000"},
        {-0.25, precision(1), "-0.3"},
        {0.96, precision(1), "1.0"},
        {2.7, precision(0), "2"}, // no fraction: the integer part stays truncated
        {-0.0, {}, "0.000000"},
        {9.999, precision(2), "10.00"},
        {1234567.5, grouped, "1,234,567.500000"},
        {0.5, centred, "**0.5**"},
        {-3.0, signAware, "000-3"}, // "=" is ">" for floating values
        {std::nan(""), {}, "nan"},
        {std::numeric_limits<double>::infinity(), {}, "inf"},
        {-std::numeric_limits<double>::infinity(), {}, "-inf"},
        {-1e19, {}, "<<overflow>>"},
        {1.25, precision(25), "1.2500000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, formatDouble(c.value, c.fieldSpec)) << c.value;
}

TEST(BWFormatterReal, BufferOf31CharactersDropsTheRest)
{
    // The full text would be "1." and 60 zeros, 62 characters, which the helper's array could
    // hold; the cut to 31 therefore comes from the formatter's own number buffer.
    EXPECT_EQ(31u, formatDouble(1.0, precision(60)).size());
}

TEST(BWFormatterReal, SinglePrecisionEntry)
{
    EXPECT_EQ("1.500000", formatFloat(1.5f));
    EXPECT_EQ("-0.3", formatFloat(-0.25f, precision(1)));
    EXPECT_EQ("inf", formatFloat(std::numeric_limits<float>::infinity()));
}
