#include "BWDebugOutput.h"

#include <cstdio>

namespace brenwick
{

// No debugger output to send to: standard error is where a developer looks.
void BWSystemDebugOutput(const char* text)
{
    std::fputs(text, stderr);
}

} // namespace brenwick
