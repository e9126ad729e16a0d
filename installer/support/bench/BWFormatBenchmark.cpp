// BWFormat against {fmt} and snprintf on the same patterns: one row per pattern and formatter,
// named <pattern>/<formatter>, so the rows of one pattern stand side by side.
// Not a test: run it by hand (build/native/installer/support/bw_format_benchmark).
#include "installer/support/BWDebugOutput.h"
#include "installer/support/BWFormat.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdarg>
#include <cstdio>
#include <locale>
#include <string>

using namespace brenwick;

namespace
{

// Not constants, so no formatter sees its arguments at compile time.
int first = 3;
int second = 7;
unsigned hexValue = 0xBEEF;
int bigNumber = 1234567890;
// The braces are plain text here: the path is passed as an argument and is not read as a pattern.
std::string path = "C:\\Users\\someone\\AppData\\Local\\Temp\\{1234}";

// Declared apart from its definition because GCC does not accept the attribute on a definition. It
// lets the compiler check the arguments from the second on against the pattern.
std::string printfString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printfString(const char* format, ...)
{
    // Results must stay below 256 characters, because vsnprintf returns the length the whole text
    // needs, not the length it stored.
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The copy gives the snprintf rows the same std::string result as the others; a negative
    // length, an encoding error, gives an empty text.
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

template <typename Work>
void formatCall(benchmark::State& state, Work work)
{
    // Set up once before the timed loop, so its cost is not part of a row.
    BWDebugOutputCapture quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(work());
}

} // namespace

// The macro turns its second argument into text for the row name; the slash in it is not a
// division.
BENCHMARK_CAPTURE(formatCall, twoNumbers / BWFormat, [] { return BWFormat("{} of {}", first, second); });
BENCHMARK_CAPTURE(formatCall, twoNumbers / fmt, [] { return fmt::format("{} of {}", first, second); });
BENCHMARK_CAPTURE(formatCall, twoNumbers / snprintf, [] { return printfString("%d of %d", first, second); });

BENCHMARK_CAPTURE(formatCall, pathAndHex / BWFormat,
                  [] { return BWFormat("Removing '{}' failed with {:#x}.", path, hexValue); });
// BWFormat pads "{:#x}" to the width of the type, while {fmt} needs the 10 spelled out: two for
// the prefix and eight digits. All three rows give 0x0000beef.
BENCHMARK_CAPTURE(formatCall, pathAndHex / fmt,
                  [] { return fmt::format("Removing '{}' failed with {:#010x}.", path, hexValue); });
BENCHMARK_CAPTURE(formatCall, pathAndHex / snprintf,
                  [] { return printfString("Removing '%s' failed with 0x%08x.", path.c_str(), hexValue); });

BENCHMARK_CAPTURE(formatCall, alignedFields / BWFormat,
                  [] { return BWFormat("{:>12}|{:<8}|{:08}", "right", first, -second); });
BENCHMARK_CAPTURE(formatCall, alignedFields / fmt,
                  [] { return fmt::format("{:>12}|{:<8}|{:08}", "right", first, -second); });
BENCHMARK_CAPTURE(formatCall, alignedFields / snprintf,
                  [] { return printfString("%12s|%-8d|%08d", "right", first, -second); });

BENCHMARK_CAPTURE(formatCall, thousands / BWFormat, [] { return BWFormat("{:,}", bigNumber); });
// The "C" locale has no digit grouping, so this row and the snprintf row give 1234567890, while
// BWFormat gives 1,234,567,890.
BENCHMARK_CAPTURE(formatCall, thousands / fmt, [] { return fmt::format(std::locale("C"), "{:L}", bigNumber); });
BENCHMARK_CAPTURE(formatCall, thousands / snprintf, [] { return printfString("%d", bigNumber); });

BENCHMARK_MAIN();
