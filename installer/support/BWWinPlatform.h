#pragma once

#include "BWWinScopedHandles.h"

#include <cstdint>

namespace brenwick
{

// Processor architectures as the installer reports them.
enum BWPlatform : uint32_t
{
    BWPlatformUnknown = 0,
    BWPlatformX86 = 1,
    BWPlatformX64 = 2,
    BWPlatformIA64 = 3,
    BWPlatformARM = 4,
    BWPlatformARM64 = 5,
};

// IMAGE_FILE_MACHINE_... to platform; unknown values give 0.
uint32_t BWPlatformFromMachine(uint32_t machine);
// PROCESSOR_ARCHITECTURE_... to platform; unknown values give 0.
uint32_t BWPlatformFromProcessorArchitecture(uint32_t architecture);

// The machine's architecture: IsWow64Process2's native machine, else GetNativeSystemInfo.
uint32_t BWWinGetNativePlatform();
// The architecture a process runs on: its WOW64 machine; for the current-process pseudo handle a
// native process is told by GetSystemInfo; another native process gives 0.
uint32_t BWWinGetProcessPlatform(const BWScopedKernelHandle& process);

} // namespace brenwick
