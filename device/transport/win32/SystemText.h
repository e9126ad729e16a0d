#pragma once

#include <cstdint>
#include <string>

/* The few kernel services the device library needs besides events, threads, mutexes,
   libraries and the registry: the calling thread's last error, the system's text for
   an error, the debugger output and sleeping. Windows has them; the POSIX build keeps
   the same Windows error codes so that every status means the same on both builds. */
namespace kelva::dice::win32
{

constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorBadFormat = 11;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorBufferOverflow = 111;
constexpr uint32_t kErrorModNotFound = 126;
constexpr uint32_t kErrorProcNotFound = 127;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorBadExeFormat = 193;
constexpr uint32_t kErrorMoreData = 234;

/** GetLastError of the calling thread. */
uint32_t lastError();

/** SetLastError; the POSIX stand-ins report their failures through it. */
void setLastError (uint32_t code);

/** The system's message for a nonzero code, line end included; empty when there is none. */
std::string systemErrorText (uint32_t code);

/** OutputDebugStringA. */
void debugOutput (const std::string& text);

void sleepMs (uint32_t milliseconds);

} // namespace kelva::dice::win32
