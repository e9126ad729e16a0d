#include "NamedMutex.h"

#include <windows.h>

namespace kelva::dice::win32
{

uint32_t NamedMutex::create (const std::u16string& name)
{
    close();
    HANDLE handle = CreateMutexW (nullptr, TRUE, reinterpret_cast<const wchar_t*> (name.c_str()));
    if (handle == nullptr)
        return GetLastError();
    if (GetLastError() == ERROR_ALREADY_EXISTS)
    {
        CloseHandle (handle);
        return ERROR_ALREADY_EXISTS;
    }
    nativeHandle = handle;
    held = true;
    return 0;
}

void NamedMutex::close()
{
    if (! held)
        return;
    ReleaseMutex (nativeHandle);
    CloseHandle (nativeHandle);
    nativeHandle = nullptr;
    held = false;
}

} // namespace kelva::dice::win32
