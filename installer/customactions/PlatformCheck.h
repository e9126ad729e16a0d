#pragma once
#include "CustomAction.h"

#include <cstdint>

namespace bwica
{
// Property value of a platform code (0 to 5); null for any other code.
const char* PlatformName(uint32_t platform);

// Native x86, x64 or ARM64 with a process of the same platform.
bool IsSupportedPlatform(uint32_t nativePlatform, uint32_t processPlatform);

// The work of CaCheckPlatform: publishes both platforms and refuses an unsupported pair.
ActionOutcome CheckPlatform(CustomAction& action, uint32_t nativePlatform, uint32_t processPlatform);
} // namespace bwica
