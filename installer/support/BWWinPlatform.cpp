/*
 * Maps Windows architecture codes to the installer's platform values and finds the platform of the
 * machine or of a process. Both queries ask IsWow64Process2 first and fall back to system
 * information when it is absent, fails or gives a code that maps to BWPlatformUnknown. That value
 * is zero, so a mapping result can be tested directly as a condition.
 */
#include "BWWinPlatform.h"

#include <windows.h>

namespace brenwick
{

namespace
{

using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);

// IsWow64Process2 exists from Windows 10 1709 on; older systems fall back.
bool queryWow64(HANDLE process, USHORT& processMachine, USHORT& nativeMachine)
{
    // Looked up at run time, because a static import would keep the program from starting on
    // systems without the function. The module stays held until the call has returned.
    BWScopedModule kernel(LoadLibraryW(L"kernel32.dll"));
    if (!kernel.IsSet())
        return false;
    const auto function =
        reinterpret_cast<IsWow64Process2Function>(reinterpret_cast<void*>(GetProcAddress(kernel.Get(), "IsWow64Process2")));
    if (function == nullptr)
        return false;
    processMachine = 0;
    nativeMachine = 0;
    return function(process, &processMachine, &nativeMachine) != FALSE;
}

} // namespace

uint32_t BWPlatformFromMachine(uint32_t machine)
{
    switch (machine)
    {
        case 0x014C:
            return BWPlatformX86;
        case 0x8664:
            return BWPlatformX64;
        case 0x0200:
            return BWPlatformIA64;
        case 0x01C0:
            return BWPlatformARM;
        case 0xAA64:
            return BWPlatformARM64;
        default:
            return BWPlatformUnknown;
    }
}

// These codes are a different numbering from the machine codes above, so the two mappings cannot
// stand in for each other.
uint32_t BWPlatformFromProcessorArchitecture(uint32_t architecture)
{
    switch (architecture)
    {
        case 0:
            return BWPlatformX86;
        case 9:
            return BWPlatformX64;
        case 6:
            return BWPlatformIA64;
        case 5:
            return BWPlatformARM;
        case 12:
            return BWPlatformARM64;
        default:
            return BWPlatformUnknown;
    }
}

uint32_t BWWinGetNativePlatform()
{
    USHORT processMachine = 0;
    USHORT nativeMachine = 0;
    if (queryWow64(GetCurrentProcess(), processMachine, nativeMachine))
    {
        if (const uint32_t platform = BWPlatformFromMachine(nativeMachine))
            return platform;
    }
    // Unlike GetSystemInfo, this call tells a process under WOW64 about the real machine.
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return BWPlatformFromProcessorArchitecture(info.wProcessorArchitecture);
}

uint32_t BWWinGetProcessPlatform(const BWScopedKernelHandle& process)
{
    USHORT processMachine = 0;
    USHORT nativeMachine = 0;
    if (queryWow64(process.Get(), processMachine, nativeMachine))
    {
        // Set only for a process under WOW64 emulation.
        if (const uint32_t platform = BWPlatformFromMachine(processMachine))
            return platform;
    }
    // GetSystemInfo describes the calling process and cannot answer for another. The handle values
    // are compared, so a real handle to this same process ends here too.
    if (process.Get() != GetCurrentProcess())
        return BWPlatformUnknown;
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return BWPlatformFromProcessorArchitecture(info.wProcessorArchitecture);
}

} // namespace brenwick
