// The application installer of the Windows update tests: writes the command line it was started
// with into "installer-ran.txt" beside itself, so a test sees that it ran and with what.
#include <windows.h>

#include <string>

int wmain()
{
    wchar_t path[MAX_PATH] {};
    const DWORD length = GetModuleFileNameW (nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    std::wstring marker (path, length);
    marker = marker.substr (0, marker.find_last_of (L"\\/") + 1) + L"installer-ran.txt";
    HANDLE file = CreateFileW (marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const std::wstring commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile (file, commandLine.c_str(), (DWORD) (commandLine.size() * sizeof (wchar_t)), &written, nullptr);
    CloseHandle (file);
    return 0;
}
