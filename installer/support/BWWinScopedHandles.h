/*
 * Ties each Windows handle type to the value that means nothing is held and to the call that gives
 * it back, so that the one template BWScopedHandle can own them all through the aliases below. The
 * traits hold no state: picking an alias picks the release call. A started process yields two
 * handles in one structure and so has its own class, whose destructor and Receive both go through
 * Release.
 */
#pragma once

#include "BWScopedHandle.h"

#include <windows.h>

#include <msi.h>

namespace brenwick
{

struct BWRegKeyTraits
{
    static HKEY Empty() { return nullptr; }
    static LSTATUS Release(HKEY key) noexcept { return RegCloseKey(key); }
};

struct BWMsiHandleTraits
{
    static MSIHANDLE Empty() { return 0; }
    static UINT Release(MSIHANDLE handle) noexcept { return MsiCloseHandle(handle); }
};

// Kernel objects (process, thread, event, file); the empty value is chosen per holder.
struct BWKernelHandleTraits
{
    // Null fits functions such as OpenProcess and CreateEvent, which return null on failure.
    static HANDLE Empty() { return nullptr; }
    static BOOL Release(HANDLE handle) noexcept { return CloseHandle(handle); }
};

struct BWFileHandleTraits
{
    // CreateFile reports failure as INVALID_HANDLE_VALUE, not null; with null as the empty value a
    // failed open would pass for a held file.
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static BOOL Release(HANDLE handle) noexcept { return CloseHandle(handle); }
};

struct BWFindHandleTraits
{
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    // Search handles need FindClose; CloseHandle is not valid for them, although both kinds are a
    // HANDLE to the compiler.
    static void Release(HANDLE handle) noexcept { FindClose(handle); }
};

struct BWModuleTraits
{
    static HMODULE Empty() { return nullptr; }
    static void Release(HMODULE module) noexcept { FreeLibrary(module); }
};

struct BWLocalMemoryTraits
{
    static HLOCAL Empty() { return nullptr; }
    static void Release(HLOCAL memory) noexcept { LocalFree(memory); }
};

using BWScopedRegKey = BWScopedHandle<HKEY, BWRegKeyTraits>;
using BWScopedMsiHandle = BWScopedHandle<MSIHANDLE, BWMsiHandleTraits>;
using BWScopedKernelHandle = BWScopedHandle<HANDLE, BWKernelHandleTraits>;
using BWScopedFileHandle = BWScopedHandle<HANDLE, BWFileHandleTraits>;
using BWScopedFindHandle = BWScopedHandle<HANDLE, BWFindHandleTraits>;
using BWScopedModule = BWScopedHandle<HMODULE, BWModuleTraits>;
using BWScopedLocalMemory = BWScopedHandle<HLOCAL, BWLocalMemoryTraits>;

// The handles and ids of a started process; both handles are closed exactly once.
class BWScopedProcessInformation
{
public:
    BWScopedProcessInformation() = default;
    ~BWScopedProcessInformation() { Release(); }
    BWScopedProcessInformation(const BWScopedProcessInformation&) = delete;
    BWScopedProcessInformation& operator=(const BWScopedProcessInformation&) = delete;

    void Release()
    {
        if (info_.hProcess != nullptr)
            CloseHandle(info_.hProcess);
        if (info_.hThread != nullptr)
            CloseHandle(info_.hThread);
        // Clearing the members makes a repeated call or the later destructor do nothing, so a
        // handle value Windows has since reused is not closed.
        info_ = PROCESS_INFORMATION{};
    }

    // For CreateProcessW: releases what is held first.
    PROCESS_INFORMATION* Receive()
    {
        Release();
        return &info_;
    }

    const PROCESS_INFORMATION& Get() const { return info_; }

private:
    PROCESS_INFORMATION info_{};
};

} // namespace brenwick
