/*
 * Returns the platform number that the support library reports for this machine.
 */
#include "installer/support/BWWinPlatform.h"
#include "RegistryPaths.h"

namespace bwica
{
uint32_t NativePlatform()
{
    return brenwick::BWWinGetNativePlatform();
}
} // namespace bwica
