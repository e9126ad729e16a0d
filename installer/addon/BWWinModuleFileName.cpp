/*
 * Asks Windows for a module's file path and splits it into parts. All fields are cleared first, so
 * a failed lookup leaves them empty, while a failed split keeps the path and leaves just the parts
 * empty.
 */
#include "BWWinModuleFileName.h"

#include "installer/support/BWStatus.h"
#include "BWWinDebugMessage.h"

#include <cstdlib>

namespace brenwick
{

DWORD BWWinModuleFileName::InitWithModuleHandle(HMODULE module)
{
    path_.clear();
    drive_.clear();
    folder_.clear();
    fileName_.clear();
    extension_.clear();

    // One element more than the call may fill, so the last one stays a terminator.
    wchar_t buffer[2048] = {};
    if (GetModuleFileNameW(module, buffer, 2047) == 0)
    {
        // Saved before the message is sent, since later calls may change the last error.
        const DWORD error = GetLastError();
        BWWinDebugMessage("ERROR: %s: GetModuleFileName failed, err=0x%08x\n",
                          "brenwick::BWWinModuleFileName::InitWithModuleHandle", static_cast<unsigned>(error));
        return error;
    }
    path_ = buffer;
    return InitPathComponents();
}

DWORD BWWinModuleFileName::InitPathComponents()
{
    wchar_t drive[3] = {};
    wchar_t folder[256] = {};
    wchar_t fileName[256] = {};
    wchar_t extension[256] = {};
    // "C:\Dir\a.dll" becomes "C:", "\Dir\", "a" and ".dll"; the drive needs three elements with
    // its terminator.
    const errno_t error = _wsplitpath_s(path_.c_str(), drive, 3, folder, 256, fileName, 256, extension, 256);
    if (error != 0)
    {
        BWWinDebugMessage("ERROR: %s: _wsplitpath_s(%S) failed, err=%d\n",
                          "brenwick::BWWinModuleFileName::InitPathComponents", path_.c_str(), static_cast<int>(error));
        return BWStatusFromErrno(error);
    }
    drive_ = drive;
    folder_ = folder;
    fileName_ = fileName;
    extension_ = extension;
    return 0;
}

} // namespace brenwick
