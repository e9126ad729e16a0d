/*
 * Provides the error, debug and sleep services using just the standard library. The last error is
 * a plain number per thread that changes through setLastError alone, so a later success does not
 * clear it. Debugger output goes to stderr, and error texts come from a fixed table.
 */
#include "SystemText.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kelva::dice::win32
{

namespace
{
// Starts at 0 in every thread; a failure on one thread cannot overwrite the code another thread is
// about to read.
thread_local uint32_t threadLastError = 0;
}

uint32_t lastError()
{
    return threadLastError;
}

void setLastError (uint32_t code)
{
    threadLastError = code;
}

std::string systemErrorText (uint32_t code)
{
    // Only the codes the POSIX stand-ins produce; worded as the system words them.
    switch (code)
    {
        case kErrorFileNotFound:
            return "The system cannot find the file specified.\r\n";
        case kErrorPathNotFound:
            return "The system cannot find the path specified.\r\n";
        case kErrorAccessDenied:
            return "Access is denied.\r\n";
        case kErrorNotEnoughMemory:
            return "Not enough memory resources are available to process this command.\r\n";
        case kErrorBadFormat:
            return "An attempt was made to load a program with an incorrect format.\r\n";
        case kErrorInvalidParameter:
            return "The parameter is incorrect.\r\n";
        case kErrorBufferOverflow:
            return "The file name is too long.\r\n";
        case kErrorModNotFound:
            return "The specified module could not be found.\r\n";
        case kErrorProcNotFound:
            return "The specified procedure could not be found.\r\n";
        case kErrorAlreadyExists:
            return "Cannot create a file when that file already exists.\r\n";
        case kErrorBadExeFormat:
            return "The file is not a valid library for this system.\r\n";
        case kErrorMoreData:
            return "More data is available.\r\n";
        default:
            // An unlisted code, 0 included, gives an empty text, so a caller that needs a message
            // must handle that case.
            return {};
    }
}

void debugOutput (const std::string& text)
{
    std::fputs (text.c_str(), stderr);
}

void sleepMs (uint32_t milliseconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

} // namespace kelva::dice::win32
