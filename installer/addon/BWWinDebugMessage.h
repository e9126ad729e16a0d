#pragma once

namespace brenwick
{

// A printf-style message of at most 511 characters to the debugger output.
void BWWinDebugMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace brenwick
