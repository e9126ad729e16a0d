// Times BWFormat against {fmt} and snprintf on the same patterns and prints the ratios.
// Not a test: run it by hand (build/native/installer/support/bw_format_benchmark).
#include "installer/support/BWDebugOutput.h"
#include "installer/support/BWFormat.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdarg>
#include <locale>
#include <cstdio>
#include <string>

using namespace brenwick;

namespace
{

volatile std::size_t sink = 0;

template <typename Work>
double nanosecondsPerCall(Work work)
{
    constexpr int kCalls = 200000;
    for (int i = 0; i < kCalls / 10; ++i)
        sink = sink + work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        sink = sink + work();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kCalls;
}

std::string printfString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printfString(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void row(const char* name, double bw, double fmtTime, double printfTime)
{
    std::printf("%-34s %9.1f %9.1f %9.1f   %6.2f   %6.2f\n", name, bw, fmtTime, printfTime, bw / fmtTime,
                bw / printfTime);
}

} // namespace

int main()
{
    BWDebugOutputCapture quiet;
    int a = 3, b = 7;
    unsigned hex = 0xBEEF;
    const std::string path = "C:\\Users\\someone\\AppData\\Local\\Temp\\{1234}";
    std::printf("%-34s %9s %9s %9s   %6s   %6s\n", "pattern (ns per call)", "BWFormat", "{fmt}", "snprintf",
                "/fmt", "/printf");
    row("{} of {}", nanosecondsPerCall([&] { return BWFormat("{} of {}", a, b).size(); }),
        nanosecondsPerCall([&] { return fmt::format("{} of {}", a, b).size(); }),
        nanosecondsPerCall([&] { return printfString("%d of %d", a, b).size(); }));
    row("Removing '{}' failed with {:#x}.",
        nanosecondsPerCall([&] { return BWFormat("Removing '{}' failed with {:#x}.", path, hex).size(); }),
        nanosecondsPerCall([&] { return fmt::format("Removing '{}' failed with {:#010x}.", path, hex).size(); }),
        nanosecondsPerCall([&] { return printfString("Removing '%s' failed with 0x%08x.", path.c_str(), hex).size(); }));
    row("{:>12}|{:<8}|{:08}",
        nanosecondsPerCall([&] { return BWFormat("{:>12}|{:<8}|{:08}", "right", a, -b).size(); }),
        nanosecondsPerCall([&] { return fmt::format("{:>12}|{:<8}|{:08}", "right", a, -b).size(); }),
        nanosecondsPerCall([&] { return printfString("%12s|%-8d|%08d", "right", a, -b).size(); }));
    row("{:,}", nanosecondsPerCall([&] { return BWFormat("{:,}", 1234567890).size(); }),
        nanosecondsPerCall([&] { return fmt::format(std::locale("C"), "{:L}", 1234567890).size(); }),
        nanosecondsPerCall([&] { return printfString("%d", 1234567890).size(); }));
    return 0;
}
