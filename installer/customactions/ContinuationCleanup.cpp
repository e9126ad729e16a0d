// Removes a setup's continuation after the continued run: the Run entry and the key "continue"
// at once, the continuation folder at the next restart.
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinRegKey.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "ResultCodes.h"
#include "SafeTargets.h"
#include "TemporaryFolders.h"
#include "WindowsRegistry.h"
#include "RegistryKey.h"

#include <windows.h>

using brenwick::BWSTATUS;
using brenwick::BWWinRegKey;
using brenwick::BWWString;

namespace bwica
{
namespace
{

// Only a continuation folder may go: a GUID-named folder right inside <Windows>\Installer.
bool IsContinuationFolder(const BWWString& folder)
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    // A result of 0 is a failed call. A result of MAX_PATH or more is the size that would have
    // been needed, with no usable path in the buffer. Both count as "not a continuation folder",
    // so nothing is removed.
    if (length == 0 || length >= MAX_PATH)
        return false;
    // The length test above guarantees at least one character, which back() needs.
    BWWString installer = windows;
    if (installer.back() != L'\\')
        installer += L'\\';
    // The closing backslash belongs to the prefix. With C:\Windows the prefix is
    // C:\Windows\Installer\, so a sibling such as C:\Windows\InstallerOld\x does not match.
    installer += L"Installer\\";
    // The folder must be longer than the prefix: the Installer directory itself is refused, and
    // the substr calls have something to work on.
    if (folder.size() <= installer.size() || !brenwick::EqualsNoCase(folder.substr(0, installer.size()), installer.c_str()))
        return false;
    // The whole remainder is tested, not just its first part, so the GUID has to be the last
    // component of the path.
    return IsGuidName(folder.substr(installer.size()));
}

// The add-on's folder from the Run entry, or empty after a logged error.
BWWString RemoveRunEntry(const BWWString& installerId, const BWWString& addOnName)
{
    BWWinRegKey runKey;
    const BWSTATUS opened = runKey.OpenKey(HKEY_LOCAL_MACHINE, kRunKeyPath, kReadWrite);
    if (IsNotFound(opened))
    {
        Log("Run key doesn't exists. So no installer entry is to delete.");
        return {};
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}. Continue with cleanup.", kRunKeyPath, opened);
        return {};
    }
    std::wstring data;
    BWWString folder;
    const BWSTATUS queried = runKey.QueryString(installerId.c_str(), data);
    if (IsNotFound(queried))
    {
        Log("Run key entry of the setup does not exist.");
        return {};
    }
    // A failed read does not end the clean-up. The folder stays empty, but the value is still
    // deleted below.
    if (queried != 0)
    {
        LogError(HResultForm(queried), "QueryString for value '{}' under the Run key failed with {}. Continue with cleanup.",
                 installerId, queried);
    }
    else
    {
        const std::vector<BWWString> pieces = brenwick::Split(data, {addOnName});
        if (pieces.size() == 2)
        {
            folder = brenwick::TrimLeadingChar(pieces[0], L'"');
            // IsContinuationFolder compares the rest of the path with a GUID name, and a trailing
            // backslash would spoil that.
            while (!folder.empty() && folder.back() == L'\\')
                folder.pop_back();
        }
        else
        {
            LogError(brenwick::BWSTATUS_FAILED, "Run key value {} has unexpected content. Continue with cleanup.", data);
        }
    }
    // Deleted even when its content was unreadable or unexpected, because Windows would otherwise
    // start the command again at a later logon.
    if (const BWSTATUS deleted = runKey.DeleteValue(installerId.c_str()); deleted == 0)
        Log("Registry value '{}' under the Run key successfully deleted.", installerId);
    else
        LogError(HResultForm(deleted), "DeleteValue value '{}' under the Run key failed with {}. Continue with cleanup.",
                 installerId, deleted);
    return folder;
}

// Failures here are only logged. The caller gets no status and finishes the same way in each case.
void RemoveContinueKey(const BWWString& installerId)
{
    const BWWString setupKeyPath = brenwick::BWFormat(L"SOFTWARE\\{}", installerId);
    BWWinRegKey setupKey;
    // DELETE is asked for in addition to read and write access because DeleteTree below removes a
    // key, not just values.
    const BWSTATUS opened = setupKey.OpenKey(HKEY_LOCAL_MACHINE, setupKeyPath.c_str(), kReadWrite | DELETE);
    if (IsNotFound(opened))
    {
        Log("Setup registry key doesn't exists. So there is no key to delete that supports to continue installation.");
        return;
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}. Continue with cleanup.", setupKeyPath, opened);
        return;
    }
    const BWSTATUS deleted = setupKey.DeleteTree(L"continue");
    if (deleted == 0)
        Log("Registry sub key '{}' under the setup key successfully deleted.", "continue");
    else if (IsNotFound(deleted))
        Log("Setup registry key '{}' under the installer key doesn't exists.", "continue");
    else
        LogError(HResultForm(deleted), "DeleteTree of key '{}' under the installer key failed with {}. Continue with cleanup.",
                 "continue", deleted);
}

// Only a missing parameter makes this action fail. Trouble with the registry or an unexpected
// folder is logged, and the action still ends with success.
ActionOutcome CleanupContinueAfterRestart(CustomAction& action)
{
    BWWString installerId, addOnName;
    ParameterReader()
        .Key("K_IID", "installerID", installerId)
        .Key("K_SANAME", "bwSetupAddOnFileName", addOnName)
        .Read(action.Groups());
    if (installerId.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing installer ID.");
        return Finish(SetupResult::Error);
    }
    if (addOnName.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing name of the setup add on executable.");
        return Finish(SetupResult::Error);
    }
    // The folder is known only from the Run entry, so it is taken out in the same step that
    // deletes the entry. A second run finds no entry and therefore schedules no folder.
    const BWWString folder = RemoveRunEntry(installerId, addOnName);
    if (!folder.empty())
    {
        // The path is plain registry text and a whole tree is about to go, so its location is
        // checked before anything is scheduled.
        if (IsContinuationFolder(folder))
        {
            Log("Prepare folder '{}' including content to be deleted when the system restarts...", folder);
            RemoveDirTreeOnReboot(folder);
        }
        else
        {
            LogError(brenwick::BWSTATUS_NOT_ALLOWED, "Folder '{}' is no continuation folder. It is left alone.", folder);
        }
    }
    // Runs whatever became of the Run entry and the folder, since the key depends on neither.
    RemoveContinueKey(installerId);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaCleanupContinueAfterRestart(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCleanupContinueAfterRestart, bwica::CleanupContinueAfterRestart);
}
