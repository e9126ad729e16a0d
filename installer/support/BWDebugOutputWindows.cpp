#include "BWDebugOutput.h"

#include <windows.h>

namespace brenwick
{

void BWSystemDebugOutput(const char* text)
{
    OutputDebugStringA(text);
}

} // namespace brenwick
