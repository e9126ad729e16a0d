#pragma once

#include <windows.h>

#include <string>

namespace brenwick
{

// Runs the Windows Installer command line stored for the installer ID under
// HKEY_LOCAL_MACHINE\SOFTWARE\<installer ID>\continue, waits for it and returns its exit code,
// or the Windows error or status of the step that failed.
DWORD ContinueSetup(const std::wstring& installerId);

} // namespace brenwick
