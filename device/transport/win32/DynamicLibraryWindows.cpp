#include "DynamicLibrary.h"

#include <windows.h>

namespace kelva::dice::win32::DynamicLibrary
{

uint32_t fileAttributesError (const std::u16string& path)
{
    if (GetFileAttributesW (reinterpret_cast<const wchar_t*> (path.c_str())) != INVALID_FILE_ATTRIBUTES)
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : 0;
}

void* load (const std::u16string& path)
{
    // Only the library's own folder and System32 are searched, never the current directory.
    return LoadLibraryExW (reinterpret_cast<const wchar_t*> (path.c_str()), nullptr,
                           LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* findExport (void* module, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (module), name));
}

void unload (void* module)
{
    FreeLibrary (static_cast<HMODULE> (module));
}

} // namespace kelva::dice::win32::DynamicLibrary
