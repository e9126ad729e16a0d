#include "RegistryPaths.h"

namespace bwica
{
// The machine the library is built for: Windows x64.
uint32_t NativePlatform()
{
    return 2;
}
} // namespace bwica
