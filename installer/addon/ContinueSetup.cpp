/*
 * Resumes an installation by running the msiexec command line stored in the registry for an
 * installer id. It reads the value, expands its environment references, starts the system's
 * msiexec and blocks until that process ends. A failing step returns its own error at once;
 * otherwise the result is the exit code of msiexec.
 */
#include "ContinueSetup.h"

#include "installer/support/BWStatus.h"
#include "installer/support/BWWCharBuffer.h"
#include "installer/support/BWWinRegKey.h"
#include "installer/support/BWWinScopedHandles.h"
#include "SetupAddOnCommandLine.h"

#include <cwchar>
#include <vector>

namespace brenwick
{

namespace
{

DWORD ExpandEnvironmentReferences(const std::wstring& text, std::wstring& expanded)
{
    // The length counts the terminator; the second call fills a zeroed buffer of that size plus
    // one.
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (length == 0)
        return GetLastError();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), buffer.data(), length + 1) == 0)
        return GetLastError();
    expanded = buffer.data();
    return 0;
}

// msiexec of the system folder, never one found along the search path.
DWORD SystemMsiexec(std::wstring& path)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0)
        return GetLastError();
    // On success the length excludes the terminator; a value of MAX_PATH or more is the size that
    // would have been needed.
    if (length >= MAX_PATH)
        return ERROR_INSUFFICIENT_BUFFER;
    path = MsiexecPath(folder);
    return 0;
}

} // namespace

DWORD ContinueSetup(const std::wstring& installerId)
{
    BWWinRegKey key;
    if (const BWSTATUS opened = key.OpenKey(HKEY_LOCAL_MACHINE, ContinueKeyPath(installerId).c_str(), KEY_READ); opened != 0)
        return opened;
    std::wstring stored;
    if (const BWSTATUS read = key.QueryString(L"MsiExecCmdLine", stored); read != 0)
        return read;
    // Closed here so that the key is not held open during the wait for msiexec.
    key.Close();

    std::wstring expanded;
    if (const DWORD error = ExpandEnvironmentReferences(stored, expanded); error != 0)
        return error;
    std::wstring msiexec;
    if (const DWORD error = SystemMsiexec(msiexec); error != 0)
        return error;

    // CreateProcessW may write to its command line, so it needs a modifiable copy rather than a
    // c_str() pointer.
    BWWCharBuffer commandLine(8);
    if (commandLine.Assign(MsiexecCommandLine(msiexec, expanded).c_str()) != 0)
        return BWSTATUS_NO_MEMORY;

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    BWScopedProcessInformation process;
    // Passing the full path as the application name keeps Windows from searching for the program
    // named in the command line.
    if (!CreateProcessW(msiexec.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process.Receive()))
        return GetLastError();

    const DWORD waited = WaitForSingleObject(process.Get().hProcess, INFINITE);
    if (waited != WAIT_OBJECT_0)
    {
        const DWORD error = GetLastError();
        return error != 0 ? error : waited;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.Get().hProcess, &exitCode))
    {
        const DWORD error = GetLastError();
        return error == ERROR_NO_MORE_ITEMS ? static_cast<DWORD>(BWSTATUS_PENDING) : error;
    }
    // Nonzero is not necessarily a failure: msiexec returns 3010 when the installation succeeded
    // but needs a restart.
    return exitCode;
}

} // namespace brenwick
