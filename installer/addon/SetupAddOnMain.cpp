// bwsetupaddon: started at log-on after a restart by the Run entry of the setup, as
// "<path>\bwsetupaddon.exe" continue <installer ID>; runs the stored Windows Installer command
// line again and ends with its exit code. No window, no log.
#include "installer/support/BWStatus.h"
#include "BWWinModuleFileName.h"
#include "installer/support/BWWinScopedHandles.h"
#include "ContinueSetup.h"
#include "CrashHandler.h"
#include "SetupAddOnCommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <vector>

namespace
{

void WriteToStandardError(const std::string& text)
{
    std::fprintf(stderr, "%s", text.c_str());
    std::fflush(stderr);
}

DWORD ParseCommandLine(brenwick::SetupAddOnCommandLine& commandLine)
{
    int count = 0;
    brenwick::BWScopedLocalMemory argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!argv.IsSet())
        return GetLastError();
    if (count <= 0)
        return brenwick::BWSTATUS_FAILED;
    const auto* texts = static_cast<wchar_t**>(argv.Get());
    const std::vector<std::wstring> args(texts, texts + count);
    return commandLine.Parse(args, WriteToStandardError);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    brenwick::BWWinModuleFileName module;
    if (const DWORD error = module.InitWithModuleHandle(nullptr); error != 0)
        return static_cast<int>(error);

    brenwick::InstallCrashHandler(L"bwsetupaddon", L"%TEMP%");

    brenwick::SetupAddOnCommandLine commandLine;
    if (ParseCommandLine(commandLine) != 0 || commandLine.Check() != 0)
        return static_cast<int>(brenwick::BWSTATUS_INVALID_COMMAND_LINE.value);
    return static_cast<int>(brenwick::ContinueSetup(commandLine.InstallerId()));
}
