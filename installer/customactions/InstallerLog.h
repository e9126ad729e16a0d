#pragma once
// Lines of the running custom action in the installer log. The text is built with BWFormat
// and handed over as ready text, never as a printf pattern, so "%" in a value stays as is.
#include "installer/support/BWFormat.h"

#include <cstdint>
#include <string>

namespace bwica
{
void LogLine(const std::string& text);
void LogErrorLine(uint32_t code, const std::string& text);

template <typename... Args>
void Log(const char* pattern, const Args&... args)
{
    LogLine(brenwick::BWFormat(pattern, args...));
}

template <typename... Args>
void LogError(uint32_t code, const char* pattern, const Args&... args)
{
    LogErrorLine(code, brenwick::BWFormat(pattern, args...));
}

// What a hidden value shows in the log.
constexpr const char* kHiddenValue = "**********";
// A flag as the log writes it.
inline const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}
} // namespace bwica
