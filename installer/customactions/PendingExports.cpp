// Exports whose work this version of the library does not carry yet: they run in the frame
// (initialisation, mode check, parameters) and finish with an error, so a package that
// schedules one fails visibly instead of going on without it.
#include "Exports.h"
#include "InstallerLog.h"
#include "ResultCodes.h"

namespace bwica
{
namespace
{
uint32_t NotAvailable(MsiHandle install, const CustomActionTraits& traits)
{
    return CustomAction::Run(install, traits, [](CustomAction& action) {
        LogError(brenwick::BWSTATUS_NOT_SUPPORTED, "{} is not available in this version of the library.", action.Name());
        return Finish(SetupResult::Error);
    });
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaPrepareContinueAfterRestart(MsiHandle hInstall)
{
    return bwica::NotAvailable(hInstall, bwica::kCaPrepareContinueAfterRestart);
}
