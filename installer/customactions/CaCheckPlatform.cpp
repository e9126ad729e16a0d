#include "BWWinPlatform.h"
#include "Exports.h"
#include "PlatformCheck.h"

#include <windows.h>

BWICA_EXPORT CaCheckPlatform(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCheckPlatform, [](bwica::CustomAction& action) {
        return bwica::CheckPlatform(action, brenwick::BWWinGetNativePlatform(), brenwick::BWWinGetProcessPlatform(::GetCurrentProcess()));
    });
}
