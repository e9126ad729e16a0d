// Runs a program and prints its full 32-bit exit code as "exit code: N". Wine hands
// only the low 8 bits of a Windows exit code to Linux, so a test that needs the whole
// value (1603 and the like) reads it here, on the Windows side.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
// Quotes one argument so CommandLineToArgvW gives it back unchanged.
std::wstring quoteArgument (const std::wstring& arg)
{
    if (! arg.empty() && arg.find_first_of (L" \t\n\v\"") == std::wstring::npos)
        return arg;

    std::wstring quoted = L"\"";
    for (auto it = arg.begin();; ++it)
    {
        size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\')
        {
            ++it;
            ++backslashes;
        }
        if (it == arg.end())
        {
            quoted.append (backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"')
            quoted.append (backslashes * 2 + 1, L'\\');
        else
            quoted.append (backslashes, L'\\');
        quoted.push_back (*it);
    }
    quoted.push_back (L'"');
    return quoted;
}

// Under Wine a program may be named by its Linux path; Windows needs the DOS form.
std::wstring toWindowsPath (const wchar_t* path)
{
    using ToDos = LPWSTR (CDECL*) (LPCSTR);
    if (path[0] != L'/')
        return path;
    auto toDos = reinterpret_cast<ToDos> (
        reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_dos_file_name")));
    if (toDos == nullptr)
        return path;
    const int size = WideCharToMultiByte (CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string unixPath (static_cast<size_t> (size), '\0');
    WideCharToMultiByte (CP_UTF8, 0, path, -1, unixPath.data(), size, nullptr, nullptr);
    LPWSTR dos = toDos (unixPath.c_str());
    if (dos == nullptr)
        return path;
    std::wstring result (dos);
    HeapFree (GetProcessHeap(), 0, dos);
    return result;
}
} // namespace

int wmain (int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        std::fwprintf (stderr, L"usage: %ls <program> [arguments...]\n", argv[0]);
        return 2;
    }

    std::wstring commandLine = quoteArgument (toWindowsPath (argv[1]));
    for (int i = 2; i < argc; ++i)
        commandLine += L" " + quoteArgument (argv[i]);

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    {
        std::fwprintf (stderr, L"cannot start %ls (error %lu)\n", argv[1], GetLastError());
        return 2;
    }

    WaitForSingleObject (process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess (process.hProcess, &exitCode);
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);

    std::fflush (stderr);
    std::printf ("exit code: %lu\n", static_cast<unsigned long> (exitCode));
    std::fflush (stdout);
    return 0;
}
