/*
 * Runs the platform check as a custom action: it determines the platform of the machine and of the
 * current process and hands both to CheckPlatform, whose outcome goes back through
 * CustomAction::Run.
 */
#include "installer/support/BWWinPlatform.h"
#include "installer/support/BWWinScopedHandles.h"
#include "Exports.h"
#include "PlatformCheck.h"

#include <windows.h>

BWICA_EXPORT CaCheckPlatform(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCheckPlatform, [](bwica::CustomAction& action) {
        // The pseudo handle of the own process needs no closing.
        const brenwick::BWScopedKernelHandle self(::GetCurrentProcess());
        const uint32_t processPlatform = brenwick::BWWinGetProcessPlatform(self);
        return bwica::CheckPlatform(action, brenwick::BWWinGetNativePlatform(), processPlatform);
    });
}
