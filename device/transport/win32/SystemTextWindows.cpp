/*
 * Forwards each service to its Win32 counterpart; only the error text needs work, because the
 * system allocates its buffer.
 */
#include "SystemText.h"

#include <windows.h>

namespace kelva::dice::win32
{

uint32_t lastError()
{
    return GetLastError();
}

void setLastError (uint32_t code)
{
    SetLastError (code);
}

std::string systemErrorText (uint32_t code)
{
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a new buffer's address in the pointer, hence the
    // cast, and LocalFree must release it after copying.
    const DWORD length = FormatMessageA (
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR> (&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr)
        text.assign (buffer, length);
    if (buffer != nullptr)
        LocalFree (buffer);
    return text;
}

void debugOutput (const std::string& text)
{
    OutputDebugStringA (text.c_str());
}

void sleepMs (uint32_t milliseconds)
{
    Sleep (milliseconds);
}

} // namespace kelva::dice::win32
