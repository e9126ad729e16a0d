/*
 * Leaves a full-memory dump behind when the process ends through an unhandled exception.
 * Installing copies the dump name and the folder template into fixed static buffers and registers
 * a filter. The filter reads those buffers only when the crash happens, then expands the folder,
 * creates it, builds the file name and writes the dump. Whether or not a dump was written, the
 * filter returns EXCEPTION_CONTINUE_SEARCH, so the system's usual handling of the crash still
 * follows.
 */
#include "CrashHandler.h"

#include "installer/support/BWWinScopedHandles.h"
#include "SetupAddOnCommandLine.h"

#include <windows.h>

#include <dbghelp.h>

#include <cwchar>

namespace brenwick
{

namespace
{

constexpr size_t kMaxSetting = 259;

bool crashHandlerInstalled = false;
wchar_t crashDumpName[kMaxSetting + 1] = {};
wchar_t crashDumpFolder[kMaxSetting + 1] = {};

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

// Creates each folder along the path; false when the path has no backslash at all.
bool CreateFolderWithParents(const wchar_t* folder)
{
    if (std::wcschr(folder, L'\\') == nullptr)
        return false;
    std::wstring growing;
    std::wstring piece;
    const auto addPiece = [&] {
        growing += piece;
        // A piece keeps its trailing backslash, so the lone "\" of a doubled separator creates
        // nothing. "C:\Logs\new" grows as "C:\", "C:\Logs\" and "C:\Logs\new". Results are ignored
        // because the root and existing folders fail here as a matter of course.
        if (piece.size() >= 2)
            CreateDirectoryW(growing.c_str(), nullptr);
        piece.clear();
    };
    for (const wchar_t* c = folder; *c != 0; ++c)
    {
        piece += *c;
        if (*c == L'\\')
            addPiece();
    }
    addPiece();
    return true;
}

LONG WINAPI WriteCrashDump(EXCEPTION_POINTERS* exception)
{
    BWScopedModule dbgHelp(LoadLibraryW(L"DBGHELP.DLL"));
    if (!dbgHelp.IsSet())
        return EXCEPTION_CONTINUE_SEARCH;
    const auto writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void*>(GetProcAddress(dbgHelp.Get(), "MiniDumpWriteDump")));
    if (writeDump == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;

    SYSTEMTIME now{};
    GetLocalTime(&now);

    wchar_t folder[MAX_PATH] = {};
    const DWORD expanded = ExpandEnvironmentStringsW(crashDumpFolder, folder, MAX_PATH);
    // The returned length counts the terminating null; a value above MAX_PATH means the text did
    // not fit.
    if (expanded == 0 || expanded > MAX_PATH || folder[0] == 0)
        return EXCEPTION_CONTINUE_SEARCH;
    if (!CreateFolderWithParents(folder))
        return EXCEPTION_CONTINUE_SEARCH;

    std::wstring path = CrashDumpFileName(folder, crashDumpName, now.wYear, now.wMonth, now.wDay, now.wHour,
                                          now.wMinute, now.wSecond);
    if (path.size() >= MAX_PATH)
        path.resize(MAX_PATH - 1);

    BWScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsSet())
        return EXCEPTION_CONTINUE_SEARCH;

    MINIDUMP_EXCEPTION_INFORMATION information{};
    information.ThreadId = GetCurrentThreadId();
    information.ExceptionPointers = exception;
    // The process dumps itself, so the exception pointers are valid in its own address space.
    information.ClientPointers = FALSE;
    writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), MiniDumpWithFullMemory, &information, nullptr,
              nullptr);
    return EXCEPTION_CONTINUE_SEARCH;
}

void CopySetting(wchar_t (&target)[kMaxSetting + 1], const wchar_t* value)
{
    std::wcsncpy(target, value, kMaxSetting);
    // wcsncpy writes no terminator when the value has 259 or more characters, so the last element
    // is set by hand.
    target[kMaxSetting] = 0;
}

} // namespace

void InstallCrashHandler(const wchar_t* dumpName, const wchar_t* folderTemplate)
{
    if (crashHandlerInstalled)
        return;
    crashHandlerInstalled = true;
    // Both buffers are filled before the filter is registered, so the filter finds its settings
    // complete.
    CopySetting(crashDumpName, dumpName != nullptr ? dumpName : L"");
    CopySetting(crashDumpFolder, folderTemplate != nullptr && folderTemplate[0] != 0 ? folderTemplate : L"%TEMP%");
    SetUnhandledExceptionFilter(WriteCrashDump);
}

} // namespace brenwick
