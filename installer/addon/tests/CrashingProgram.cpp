// Installs the add-on's crash handler with its own settings and then crashes, so a test can see
// the dump it leaves in %TEMP%. The handler's filter is chained to one that ends the process
// after it, so no system debugger is started for this deliberate crash.
#include "installer/addon/CrashHandler.h"

#include <windows.h>

namespace
{
LPTOP_LEVEL_EXCEPTION_FILTER crashHandler = nullptr;

LONG WINAPI WriteDumpAndExit(EXCEPTION_POINTERS* exception)
{
    crashHandler(exception);
    ExitProcess(77);
}
} // namespace

int wmain()
{
    brenwick::InstallCrashHandler(L"bwsetupaddon", L"%TEMP%");
    crashHandler = SetUnhandledExceptionFilter(WriteDumpAndExit);
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
    return 0;
}
