/*
 * Formats into a fixed stack buffer; vsnprintf cuts longer text and still terminates it before it
 * is sent on.
 */
#include "BWWinDebugMessage.h"

#include "installer/support/BWDebugOutput.h"

#include <cstdarg>
#include <cstdio>

namespace brenwick
{

void BWWinDebugMessage(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    BWDebugOutput(text);
}

} // namespace brenwick
