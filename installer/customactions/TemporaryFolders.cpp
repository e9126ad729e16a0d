/*
 * Creates temporary folders with GUID names and removes files and folder trees, either at once or
 * at the next restart. CreateTmpStandarUserDir works in the user's temporary folder and narrows
 * access with SecureTmpDir before it hands the path out; CreateTmpAdminDir works in the Installer
 * folder under Windows and leaves out that step. The removing functions do not check where a path
 * points, so a caller with a path from outside asks IsTemporaryInstallerFolder first. Windows
 * error numbers are turned into HRESULT form before they are returned.
 */
#include "TemporaryFolders.h"

#include "installer/support/BWWinFiles.h"
#include "installer/support/BWWinGuid.h"
#include "installer/support/BWWinScopedHandles.h"
#include "installer/support/BWWinSecurity.h"
#include "InstallerLog.h"
#include "Paths.h"
#include "ResultCodes.h"
#include "SafeTargets.h"

#include <windows.h>

#include <aclapi.h>
#include <objbase.h>
#include <shlobj.h>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// MAX_PATH, which is 260, plus one character.
constexpr DWORD kTempPathCapacity = 261;

// The error of a call that reported failure; a failure without an error counts as success.
BWSTATUS LastErrorAsHResult()
{
    return HResultForm(::GetLastError());
}

// GetTempPathW; 0 with the folder, or the failure (a too long folder is BWSTATUS_FAILED).
BWSTATUS UserTempFolder(BWWString& folder, DWORD& error)
{
    wchar_t buffer[kTempPathCapacity] = {};
    const DWORD length = ::GetTempPathW(kTempPathCapacity, buffer);
    error = 0;
    if (length == 0)
    {
        error = ::GetLastError();
        folder.clear();
        return HResultForm(error);
    }
    // On success GetTempPathW returns the length without the terminator, so 260 is the longest
    // that fits. A larger number is the size it would have needed, and the buffer holds no usable
    // path. error stays 0 here, which callers have to allow for.
    if (length >= kTempPathCapacity)
        return brenwick::BWSTATUS_FAILED;
    folder = buffer;
    return 0;
}

BWSTATUS WindowsFolder(BWWString& folder)
{
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Windows, 0, nullptr, &path);
    // The buffer has to be freed after a failure too; CoTaskMemFree accepts null.
    if (SUCCEEDED(result))
        folder = path;
    ::CoTaskMemFree(path);
    return static_cast<uint32_t>(result);
}

BWSTATUS NewGuidText(BWWString& text)
{
    GUID guid{};
    const HRESULT created = ::CoCreateGuid(&guid);
    if (FAILED(created))
    {
        LogError(static_cast<uint32_t>(created), "CreateGuid failed with {}.", BWSTATUS(static_cast<uint32_t>(created)));
        return static_cast<uint32_t>(created);
    }
    text = brenwick::StringFromGuid(guid);
    if (text.empty())
    {
        LogError(brenwick::BWSTATUS_FAILED, "StringFromGuid failed.");
        return brenwick::BWSTATUS_FAILED;
    }
    return 0;
}

// A new GUID for each call keeps parallel setups from meeting in one folder. path is filled before
// the folder is created, so after a failure it may name a folder that does not exist.
BWSTATUS CreateGuidFolderIn(const BWWString& parent, BWWString& path)
{
    BWWString guidText;
    const BWSTATUS guid = NewGuidText(guidText);
    if (guid != 0)
        return guid;
    path = JoinPath(parent, guidText);
    const BWSTATUS created = brenwick::BWWinCreateDirectory(path.c_str());
    if (created != 0)
    {
        LogError(HResultForm(created), "BWWinCreateDirectory '{}' failed with {}.", path, created);
        return HResultForm(created);
    }
    return 0;
}

bool WellKnownSid(WELL_KNOWN_SID_TYPE type, BYTE (&sid)[brenwick::kBWSidBufferSize])
{
    // Goes in as the buffer's size. The array is passed by reference so that sizeof gives the
    // whole buffer and not the size of a pointer.
    DWORD size = sizeof sid;
    return ::CreateWellKnownSid(type, nullptr, sid, &size) || ::GetLastError() == 0;
}

bool FileMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Meant for differences only. The performance counter does not follow changes of the system clock,
// so the wait that uses it keeps its length. A counter of 25,000,000 at 10,000,000 ticks per
// second gives 2500.0.
double MillisecondsNow()
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER counter{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return frequency.QuadPart == 0 ? 0.0 : 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
} // namespace

// Builds an access list that gives full control to Local System, the Administrators group and the
// user of this process, with no entry for anyone else, and sets it on the folder.
BWSTATUS SecureTmpDir(const BWWString& path)
{
    BYTE systemSid[brenwick::kBWSidBufferSize] = {};
    if (!WellKnownSid(WinLocalSystemSid, systemSid))
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "CreateLocalSystemSid failed with {}.", error);
        return error;
    }
    BYTE administratorsSid[brenwick::kBWSidBufferSize] = {};
    if (!WellKnownSid(WinBuiltinAdministratorsSid, administratorsSid))
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "CreateAdministratorsGroupSid failed with {}.", error);
        return error;
    }
    HANDLE rawToken = nullptr;
    // This is the token of the process, so a thread that impersonates someone else does not change
    // who gets access.
    if (!::OpenProcessToken(::GetCurrentProcess(), MAXIMUM_ALLOWED, &rawToken) && ::GetLastError() != 0)
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "OpenCurrentProcessToken failed with {}.", error);
        return error;
    }
    const brenwick::BWScopedKernelHandle token(rawToken);
    BYTE userSid[brenwick::kBWSidBufferSize] = {};
    const BWSTATUS user = brenwick::GetTokenUserSid(token, userSid);
    if (user != 0)
    {
        LogError(HResultForm(user), "GetTokenUserSid failed with {}.", HResultForm(user));
        return HResultForm(user);
    }

    // The entries store pointers to the three SID buffers, which therefore have to live until
    // SetEntriesInAclW has built the list.
    EXPLICIT_ACCESSW entries[3] = {};
    const struct
    {
        BYTE* sid;
        TRUSTEE_TYPE type;
    } trustees[3] = {{systemSid, TRUSTEE_IS_USER}, {administratorsSid, TRUSTEE_IS_GROUP}, {userSid, TRUSTEE_IS_USER}};
    for (int i = 0; i < 3; ++i)
    {
        entries[i].grfAccessPermissions = FILE_ALL_ACCESS;
        entries[i].grfAccessMode = SET_ACCESS;
        // Passes the entry on to files and subfolders created in the folder later; without it the
        // entry would cover the folder alone.
        entries[i].grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        entries[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entries[i].Trustee.TrusteeType = trustees[i].type;
        // With TRUSTEE_IS_SID this field is read as a pointer to a SID despite its string type,
        // hence the cast.
        entries[i].Trustee.ptstrName = reinterpret_cast<LPWSTR>(trustees[i].sid);
    }
    PACL rawAcl = nullptr;
    const DWORD aclResult = ::SetEntriesInAclW(3, entries, nullptr, &rawAcl);
    // SetEntriesInAclW allocates the list with LocalAlloc and leaves freeing it to the caller. The
    // owner has to stay in scope until the list has been set on the folder.
    const brenwick::BWScopedLocalMemory acl(rawAcl);
    if (aclResult != ERROR_SUCCESS)
    {
        LogError(HResultForm(aclResult), "CreateNewAcl failed with {}.", HResultForm(aclResult));
        return HResultForm(aclResult);
    }
    const BWSTATUS secured = brenwick::BWWinSetProtectedDirectoryAcl(path.c_str(), rawAcl);
    if (secured != 0)
    {
        LogError(HResultForm(secured), "BWWinSetSecurityInfoByName failed with {}.", HResultForm(secured));
        return HResultForm(secured);
    }
    return 0;
}

// Use path only when 0 is returned: if securing fails, the folder is removed again but path still
// holds its name.
BWSTATUS CreateTmpStandarUserDir(BWWString& path)
{
    path.clear();
    BWWString tempFolder;
    DWORD error = 0;
    const BWSTATUS temp = UserTempFolder(tempFolder, error);
    // A too long folder gives BWSTATUS_FAILED with error 0, so it has to be tested separately from
    // failures that left an error.
    if (temp != 0 && (temp == brenwick::BWSTATUS_FAILED || error != 0))
    {
        LogError(temp, "BWWinGetTempPath( FOLDERID_Windows ) failed with {}.", temp);
        return temp;
    }
    const BWSTATUS created = CreateGuidFolderIn(tempFolder, path);
    if (created != 0)
        return created;
    // A folder that could not be secured is not handed out: others could read or plant
    // files in it.
    const BWSTATUS secured = SecureTmpDir(path);
    if (secured != 0)
    {
        RemoveDirTreeIfExists(path);
        return secured;
    }
    Log("Returned path: '{}'", path);
    return 0;
}

// SecureTmpDir is not called here, so access is whatever the folder receives when it is created
// under the Installer folder.
BWSTATUS CreateTmpAdminDir(BWWString& path)
{
    path.clear();
    BWWString windowsFolder;
    const BWSTATUS windows = WindowsFolder(windowsFolder);
    if (static_cast<int32_t>(windows.value) < 0)
    {
        LogError(windows, "BWSHGetKnownFolderPath( FOLDERID_Windows ) failed with {}.", windows);
        return windows;
    }
    const BWSTATUS created = CreateGuidFolderIn(JoinPath(windowsFolder, L"Installer"), path);
    if (created != 0)
        return created;
    Log("Returned path: '{}'", path);
    return 0;
}

// Returns 0 when the folder is already gone, so repeating a removal does no harm. An empty path is
// refused.
BWSTATUS RemoveDirTreeIfExists(const BWWString& path)
{
    if (path.empty())
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "No directory provided.");
        return brenwick::BWSTATUS_INVALID_PARAMETER;
    }
    BWSTATUS status = 0;
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        if (FileMissing(error))
            return 0;
        status = error;
    }
    else
    {
        DWORD pending = 0;
        status = brenwick::BWWinRemoveDirectoryTreeIfExists(path.c_str(), &pending);
        if (status == 0)
            return 0;
    }
    // Windows keeps a deleted file's name until the last handle to it is closed, and until then
    // its folder cannot go. The files are already marked, so the loop only has to retry the
    // emptied folders.
    if (status == brenwick::BWSTATUS_PENDING_FILE_DELETION)
    {
        const double start = MillisecondsNow();
        for (;;)
        {
            ::Sleep(50);
            Log("Trying to complete again...");
            DWORD remaining = 0;
            const BWSTATUS again = brenwick::BWWinRemoveEmptyDirectories(path.c_str(), &remaining);
            if (again != 0)
            {
                LogError(HResultForm(again), "BWWinRemoveEmptyDirectories failed with {}.", HResultForm(again));
                return HResultForm(again);
            }
            if (remaining == 0)
                return 0;
            // Tested after the attempt, so at least one retry takes place. With pauses of 50 ms
            // this allows about 100 rounds in five seconds. The timeout is not logged here; that
            // is left to the caller.
            if (MillisecondsNow() - start > 4999.0)
                return brenwick::BWSTATUS_TIMEOUT;
        }
    }
    LogError(HResultForm(status), "BWWinRemoveDirectoryTreeIfExists failed with {}.", HResultForm(status));
    return HResultForm(status);
}

// Marks a single file, or a link to a folder, for deletion at the next start. A missing file
// counts as done.
BWSTATUS RemoveFileOnRebootIfExists(const BWWString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        if (FileMissing(error))
            return 0;
        if (error != 0)
        {
            LogError(HResultForm(error), "BWWinGetFileOrDirAttributes '{}' failed with {}.", path, HResultForm(error));
            return HResultForm(error);
        }
    }
    else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 && !::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
    {
        const DWORD error = ::GetLastError();
        if (error != 0)
        {
            LogError(HResultForm(error), "BWWinSetFileOrDirAttributes('{}', FILE_ATTRIBUTE_NORMAL) failed with {}.", path, HResultForm(error));
            return HResultForm(error);
        }
    }
    // A null target together with this flag means deletion at the next start. The request goes
    // into a machine-wide registry list, so it needs administrative rights, and the file stays in
    // place until then.
    if (!::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "MoveFileEx '{}' failed with {}.", path, error);
        return error;
    }
    Log("File '{}' marked to be deleted when the system restarts.", path);
    return 0;
}

// Works from the inside out, because Windows handles the marks in the order they were made and
// removes a folder only if it is empty. For T\a\f.txt the order is f.txt, a, T. Nothing is
// returned: failures appear only in the log, and one on an entry does not stop the others.
void RemoveDirTreeOnReboot(const BWWString& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        if (FileMissing(error))
            return;
        if (error != 0)
        {
            LogError(HResultForm(error), "BWWinGetFileOrDirAttributes '{}' failed with {}.", path, HResultForm(error));
            return;
        }
        // INVALID_FILE_ATTRIBUTES has all bits set and would look read-only in the test below.
        attributes = 0;
    }
    const bool wasReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;

    const BWWString pattern = JoinPath(path, L"*");
    std::vector<WIN32_FIND_DATAW> entries;
    const BWSTATUS listed = brenwick::BWWinEnumerateDirectory(pattern.c_str(), entries);
    // Without a listing the content cannot be marked, and a folder that still has content would
    // survive the restart, so it is not marked either.
    if (listed != 0)
    {
        LogError(HResultForm(listed), "Enumerate '{}' failed with {}.", pattern, HResultForm(listed));
        return;
    }
    for (const WIN32_FIND_DATAW& entry : entries)
    {
        const BWWString name = entry.cFileName;
        // Following "." would never end, and ".." would lead out of the tree.
        if (name == L"." || name == L"..")
            continue;
        const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The entry stays, so the folders above it are marked but will not be empty at the restart
        // and stay too.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0)
        {
            LogError(0, "System {} '{}' cannot be deleted.", isDirectory ? "directory" : "file", name);
            continue;
        }
        // A link is marked as itself; what it points to is not part of the tree.
        const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (isDirectory && !isLink)
            RemoveDirTreeOnReboot(JoinPath(path, name));
        else
            RemoveFileOnRebootIfExists(JoinPath(path, name));
    }

    // Only logs a problem; marking the folder is tried in any case.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() != 0)
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "BWWinGetFileOrDirAttributes '{}' failed with {}.", path, error);
    }
    if (wasReadOnly && !::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "BWWinSetFileOrDirAttributes('{}', FILE_ATTRIBUTE_NORMAL) failed with {}.", path, error);
    }
    if (::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    {
        Log("Directory '{}' marked to be deleted when the system restarts.", path);
    }
    else
    {
        const BWSTATUS error = LastErrorAsHResult();
        LogError(error, "MoveFileEx '{}' failed with {}.", path, error);
    }
}

// Accepts GUID folders in the user's temporary folder and in Installer and Temp under Windows. The
// first depends on the account: a process under Local System typically gets Temp under Windows, so
// a folder made under one account can still be recognized under another.
bool IsTemporaryInstallerFolder(const BWWString& path)
{
    BWWString userTemp;
    DWORD error = 0;
    // If the temporary folder cannot be found, the check goes on with the Windows folders.
    if (UserTempFolder(userTemp, error) == 0 && IsGuidFolderIn(path, userTemp))
        return true;
    BWWString windowsFolder;
    // Without the Windows folder the answer is no, so that a caller about to delete leaves the
    // path alone.
    if (WindowsFolder(windowsFolder) != 0)
        return false;
    return IsGuidFolderIn(path, JoinPath(windowsFolder, L"Installer")) || IsGuidFolderIn(path, JoinPath(windowsFolder, L"Temp"));
}
} // namespace bwica
