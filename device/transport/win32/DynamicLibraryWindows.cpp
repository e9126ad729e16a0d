#include "DynamicLibrary.h"

#include "SystemText.h"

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

namespace
{
bool isAbsolute (const std::u16string& path)
{
    const auto separator = [] (char16_t c) { return c == u'\\' || c == u'/'; };
    if (path.size() >= 3 && path[1] == u':' && separator (path[2]))
        return true;
    return path.size() >= 2 && separator (path[0]) && separator (path[1]);
}
} // namespace

namespace
{
thread_local std::string loadFailure;
}

std::string lastLoadFailure()
{
    return loadFailure;
}

void* load (const std::u16string& path)
{
    loadFailure.clear();
    // A path naming the file exactly: a bare or relative name would be searched for, and an
    // already loaded module of that name would be taken whatever its folder.
    if (! isAbsolute (path))
    {
        SetLastError (ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // What the library needs is looked for in its own folder and System32, never in the
    // current directory.
    void* module = LoadLibraryExW (reinterpret_cast<const wchar_t*> (path.c_str()), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
    {
        const DWORD error = GetLastError();
        loadFailure = systemErrorText (error);
        SetLastError (error);
    }
    return module;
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
