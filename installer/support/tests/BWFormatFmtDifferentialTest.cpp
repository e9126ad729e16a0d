// {fmt} as an oracle on the part of the grammar the two share: automatic or explicit positions
// (not mixed), fill with "<", ">" and "^", sign, "0" without alignment, width, "d" and "x" without "#", "c" for
// printable ASCII. Texts and characters are compared with an explicit alignment only, since
// {fmt} aligns them left by default.
#include "installer/support/BWDebugOutput.h"
#include "installer/support/BWFormat.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using namespace brenwick;

namespace
{

const std::vector<std::string> kAlignments = {"", "<", ">", "^", "*<", "*>", "*^", "0<", " ^"};
const std::vector<std::string> kWidths = {"", "1", "7", "12", "25"};

template <typename T>
void compareIntegers(const std::vector<T>& values)
{
    const std::vector<std::string> signs = {"", "+", "-", " "};
    const std::vector<std::string> zeros = {"", "0"};
    const std::vector<std::string> types = {"", "d", "x"};
    BWDebugOutputCapture capture;
    for (const T value : values)
    {
        for (const auto& alignment : kAlignments)
        {
            for (const auto& sign : signs)
            {
                for (const auto& zero : zeros)
                {
                    for (const auto& width : kWidths)
                    {
                        for (const auto& type : types)
                        {
                            // Hexadecimal differs in sign handling and in masking negative values.
                            if (type == "x" && (!sign.empty() || value < 0))
                                continue;
                            // {fmt} refuses a sign for unsigned arguments.
                            if (std::is_unsigned<T>::value && !sign.empty())
                                continue;
                            // {fmt} 9 zero-pads even after an explicit alignment; here "0" then only sets nothing.
                            if (!zero.empty() && !alignment.empty())
                                continue;
                            const std::string pattern = "{:" + alignment + sign + zero + width + type + "}";
                            EXPECT_EQ(fmt::format(fmt::runtime(pattern), value), BWFormat(pattern.c_str(), value))
                                << pattern << " with " << +value;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ("", capture.text());
}

} // namespace

TEST(BWFormatAgainstFmt, SignedIntegers)
{
    compareIntegers<int32_t>({0, 5, -5, 255, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()});
    compareIntegers<int64_t>({-1234567890123LL, std::numeric_limits<int64_t>::min()});
    compareIntegers<int8_t>({-128, 127});
}

TEST(BWFormatAgainstFmt, UnsignedIntegers)
{
    compareIntegers<uint32_t>({0u, 42u, 0xFFFFFFFFu});
    compareIntegers<uint64_t>({std::numeric_limits<uint64_t>::max(), 0x123456789ULL});
    compareIntegers<uint16_t>({65535});
}

TEST(BWFormatAgainstFmt, TextsAndCharacters)
{
    BWDebugOutputCapture capture;
    const std::vector<std::string> texts = {"", "a", "ravix", "a somewhat longer text"};
    for (const auto& text : texts)
    {
        for (const auto& alignment : kAlignments)
        {
            if (alignment.empty() || alignment[0] == '0')
                continue;
            for (const auto& width : kWidths)
            {
                const std::string pattern = "[{:" + alignment + width + "}]";
                EXPECT_EQ(fmt::format(fmt::runtime(pattern), text), BWFormat(pattern.c_str(), text)) << pattern;
                EXPECT_EQ(fmt::format(fmt::runtime(pattern), text.c_str()), BWFormat(pattern.c_str(), text.c_str()))
                    << pattern;
            }
        }
    }
    for (int code = 32; code <= 126; ++code)
    {
        for (const std::string pattern : {"{:c}", "{:>3c}", "{:_^4c}"})
        {
            EXPECT_EQ(fmt::format(fmt::runtime(pattern), static_cast<char>(code)), BWFormat(pattern.c_str(), code))
                << pattern << " with " << code;
        }
    }
    EXPECT_EQ("", capture.text());
}

TEST(BWFormatAgainstFmt, Positions)
{
    const struct
    {
        const char* pattern;
    } cases[] = {{"{} of {}"}, {"{1}-{0}"}, {"{0}{1}{0}"}, {"{{{}}}{}"}, {"a{{b}}c {}{}"}, {"{:}{}"}};
    for (const auto& c : cases)
        EXPECT_EQ(fmt::format(fmt::runtime(c.pattern), 3, 7), BWFormat(c.pattern, 3, 7)) << c.pattern;
}
