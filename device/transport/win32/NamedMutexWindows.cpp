/*
 * Holds a system-wide name by owning the Windows mutex created under it.
 */
#include "NamedMutex.h"

#include <windows.h>

namespace kelva::dice::win32
{

struct NamedMutex::Handle
{
    HANDLE mutex;
};

NamedMutex::NamedMutex() = default;

NamedMutex::~NamedMutex()
{
    close();
}

uint32_t NamedMutex::create (const std::u16string& name)
{
    close();
    HANDLE mutex = CreateMutexW (nullptr, TRUE, reinterpret_cast<const wchar_t*> (name.c_str()));
    if (mutex == nullptr)
        return GetLastError();
    // CreateMutexW also succeeds for a name in use, returning a handle to the existing mutex
    // without ownership. Only the last error shows this, so it is read before another call can
    // change it.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
    {
        CloseHandle (mutex);
        return ERROR_ALREADY_EXISTS;
    }
    handle = std::make_unique<Handle> (Handle { mutex });
    return 0;
}

void NamedMutex::close()
{
    if (handle == nullptr)
        return;
    ReleaseMutex (handle->mutex);
    CloseHandle (handle->mutex);
    handle.reset();
}

} // namespace kelva::dice::win32
