// Prepares a setup to go on after the restart its tasks asked for: the add-on, the package and its
// transforms in a continuation folder, the Run entry that starts the add-on at the next log-on,
// and the continue key with the Windows Installer command line and the properties to restore.
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinFiles.h"
#include "installer/support/BWWinRegKey.h"
#include "installer/support/BWWinScopedHandles.h"
#include "installer/support/BWWinSecurity.h"
#include "ContinuationTransforms.h"
#include "EmptyFile.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "PackageBinaries.h"
#include "ParameterGroup.h"
#include "Parameters.h"
#include "Paths.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "SafeTargets.h"
#include "TaskResultFiles.h"
#include "TemporaryFolders.h"
#include "WindowsRegistry.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <map>
#include <vector>

using brenwick::BWSTATUS;
using brenwick::BWWinRegKey;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Only the code under which an already failed previous status is logged; the action itself returns
// that status.
constexpr BWSTATUS kPathNotFoundHResult{0x80070003};

// Filled in three reads: the main values, then the two folders, then the list of enabled packages.
// Each read is followed by its own checks, so the first missing value in that order is the one
// logged. Transforms and log may stay empty; the command line then leaves out their options.
struct MainParameters
{
    BWWString msi, transforms, log, uiLevel, binaryId, addOnName, installerId, productCode, statusText;
    // Tells a missing status code from a given one. Without it a missing code would pass as 0,
    // which is SetupResult::Success.
    bool statusSeen = false;
    BWWString commonDir, instDir, enabledPackages;
};

// The part after the last separator of either kind, or the whole text when there is none:
// "C:\a\b.msi" gives "b.msi".
BWWString FileName(const BWWString& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == BWWString::npos ? path : path.substr(slash + 1);
}

// The counterpart of FileName, without the separator: "C:\a\b.msi" gives "C:\a". A bare file name
// gives an empty text, not the current folder.
BWWString FolderOf(const BWWString& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == BWWString::npos ? BWWString() : path.substr(0, slash);
}

// The group decides, not the single value: in a hidden group the name is still logged, but the
// placeholder stands in for the value.
void LogValue(const ParameterGroup& group, const char* name, const BWWString& value)
{
    if (group.IsHidden())
        Log("{} = {}", name, kHiddenValue);
    else
        Log("{} = {}", name, value);
}

// The checks of the main and folder groups, in their order; false after the logged error.
bool CheckRequired(const MainParameters& p)
{
    // The table order is the order of reporting, and the loop stops at the first empty value. With
    // both the package path and the UI level missing, only the package path is logged.
    const struct
    {
        const BWWString& value;
        const char* message;
    } required[] = {{p.msi, "Missing MSI file path and name."},
                    {p.uiLevel, "Missing UI level."},
                    {p.binaryId, "Missing binary ID of the setup add on executable."},
                    {p.addOnName, "Missing name of the setup add on executable."}};
    for (const auto& check : required)
    {
        if (check.value.empty())
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, check.message);
            return false;
        }
    }
    // The ID names registry keys and stands in the Run entry: one key name, no separators.
    if (!CheckInstallerId(p.installerId))
        return false;
    if (p.productCode.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing product code.");
        return false;
    }
    if (!p.statusSeen)
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing status code.");
        return false;
    }
    return true;
}

// The groups of one cached property each: name and value, the first value of a name kept.
bool ReadCachedProperties(const std::vector<ParameterGroup>& groups, std::map<BWWString, BWWString>& cache)
{
    const BWWString nameKey = MsiText("K_PROP_NAME");
    const BWWString valueKey = MsiText("K_PROP_VAL");
    // All groups of the action come through here, so a property group is recognized by its keys
    // alone. One foreign key marks the group as belonging to something else and it is skipped
    // without an error, while a group holding just one of the two keys counts as a property group
    // and fails as incomplete.
    for (const ParameterGroup& group : groups)
    {
        BWWString name, value;
        bool valueSeen = false;
        bool complete = true;
        for (const auto& [key, text] : group)
        {
            if (key == nameKey)
            {
                name = text;
                LogValue(group, "propName", text);
            }
            else if (key == valueKey)
            {
                value = text;
                valueSeen = true;
                LogValue(group, "propValue", text);
            }
            else
            {
                complete = false;
                break;
            }
        }
        if (!complete)
            continue;
        if (name.empty())
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing property name.");
            return false;
        }
        // Presence is tested, not content: a property with an empty value is valid and is cached
        // as empty.
        if (!valueSeen)
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing property value.");
            return false;
        }
        cache.emplace(name, value);
    }
    return true;
}

// The result files of the enabled packages; false after the logged error.
bool ReadResultFiles(const std::vector<ParameterGroup>& groups, const BWWString& commonDir, const BWWString& enabledList,
                     std::vector<BWWString>& resultFiles)
{
    const std::vector<BWWString> enabled = brenwick::Split(enabledList, {BWWString{','}});
    const BWWString pathKey = MsiText("K_PCK_TMPRPATH");
    const BWWString resultKey = MsiText("K_RESNAME");
    const BWWString conditionKey = MsiText("K_PCKCOND");
    // Groups are picked by their keys as in ReadCachedProperties: one unknown key drops the group
    // silently. A group made up only of these three keys must have all of them non-empty, even
    // when its package turns out to be disabled.
    for (const ParameterGroup& group : groups)
    {
        BWWString relativePath, resultName, condition;
        bool complete = true;
        for (const auto& [key, text] : group)
        {
            if (key == pathKey)
            {
                relativePath = text;
                LogValue(group, "pckTmpRelPath", text);
            }
            else if (key == resultKey)
            {
                resultName = text;
                LogValue(group, "resultFileName", text);
            }
            else if (key == conditionKey)
            {
                condition = text;
                LogValue(group, "pckCondition", text);
            }
            else
            {
                complete = false;
                break;
            }
        }
        if (!complete)
            continue;
        const char* missing = relativePath.empty() ? "Missing temporary, relative package path."
                              : resultName.empty()
                                  ? "Missing name of setup result file, because previous results should be handled."
                              : condition.empty()
                                  ? "Missing name of the property that contains information whether the package is enabled or disabled."
                                  : nullptr;
        if (missing != nullptr)
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, missing);
            return false;
        }
        // The condition must equal one piece of the comma-separated list exactly. With the list
        // "A,B", a group with condition "B" adds its file, while "b" or "C" only leaves a log
        // line. Whether the file exists is not asked here.
        const BWWString resultFile = JoinPath(JoinPath(commonDir, relativePath), resultName);
        bool isEnabled = false;
        for (const BWWString& piece : enabled)
            isEnabled = isEnabled || piece == condition;
        if (isEnabled)
            resultFiles.push_back(resultFile);
        else
            Log("Ignoring package result file {}.", resultFile);
    }
    return true;
}

// The size goes in as the capacity of the buffer, which the array reference keeps tied to the real
// array; a plain pointer parameter would make sizeof yield the pointer's size.
bool WellKnownSid(WELL_KNOWN_SID_TYPE type, BYTE (&sid)[brenwick::kBWSidBufferSize])
{
    DWORD size = sizeof sid;
    return ::CreateWellKnownSid(type, nullptr, sid, &size) != FALSE;
}

// The cached values may be personal: only the local system and the administrators may change
// them; besides them only the user who runs the setup may read them and delete the key, as the
// continued setup does as that user right after the restart.
BWSTATUS SecureCacheKey(MsiHandle install, const BWWString& keyPath)
{
    BYTE systemSid[brenwick::kBWSidBufferSize] = {};
    BYTE administratorsSid[brenwick::kBWSidBufferSize] = {};
    if (!WellKnownSid(WinLocalSystemSid, systemSid) || !WellKnownSid(WinBuiltinAdministratorsSid, administratorsSid))
        return HResultForm(::GetLastError());

    // The user is optional. An empty UserSID, or one that does not convert, leaves the pointer
    // null and the key open to the system and the administrators alone; this is logged at the end
    // and is not an error.
    BWWString userSidText;
    GetProperty(install, "UserSID", userSidText);
    PSID rawUserSid = nullptr;
    if (!userSidText.empty() && !::ConvertStringSidToSidW(userSidText.c_str(), &rawUserSid))
        rawUserSid = nullptr;
    // ConvertStringSidToSidW allocates the SID, and this object releases it. It has to live until
    // the access list is built, because the entries below only point to the SID.
    const brenwick::BWScopedLocalMemory userSid(rawUserSid);

    EXPLICIT_ACCESSW entries[3] = {};
    const struct
    {
        void* sid;
        TRUSTEE_TYPE type;
        DWORD access;
    } trustees[3] = {{systemSid, TRUSTEE_IS_USER, KEY_ALL_ACCESS},
                     {administratorsSid, TRUSTEE_IS_GROUP, KEY_ALL_ACCESS},
                     {rawUserSid, TRUSTEE_IS_USER, KEY_READ | DELETE}};
    ULONG count = 0;
    // Entries are packed without gaps, so count is 3 with a user and 2 without, and
    // SetEntriesInAclW reads just the filled ones.
    for (const auto& trustee : trustees)
    {
        if (trustee.sid == nullptr)
            continue;
        EXPLICIT_ACCESSW& entry = entries[count++];
        entry.grfAccessPermissions = trustee.access;
        entry.grfAccessMode = SET_ACCESS;
        entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entry.Trustee.TrusteeType = trustee.type;
        // With TRUSTEE_IS_SID the API takes this string field as a pointer to a SID, hence the
        // cast.
        entry.Trustee.ptstrName = static_cast<LPWSTR>(trustee.sid);
    }
    PACL rawAcl = nullptr;
    // Passing no old list makes the new one consist of these entries alone, so nothing granted on
    // the key before is merged in.
    const DWORD made = ::SetEntriesInAclW(count, entries, nullptr, &rawAcl);
    const brenwick::BWScopedLocalMemory acl(rawAcl);
    if (made != ERROR_SUCCESS)
        return HResultForm(made);

    // Changing the access list needs WRITE_DAC, so the key is opened by its path with just the
    // rights for this step. It must exist by now; the caller creates it first.
    BWWinRegKey key;
    if (const BWSTATUS opened = key.OpenKey(HKEY_LOCAL_MACHINE, keyPath.c_str(), WRITE_DAC | READ_CONTROL); opened != 0)
        return HResultForm(opened);
    if (const BWSTATUS secured = brenwick::BWWinSetProtectedRegistryKeyAcl(key.Handle(), rawAcl); secured != 0)
        return HResultForm(secured);
    if (rawUserSid == nullptr)
        Log("No user to grant read access to the property cache key.");
    return 0;
}

// Steps from the continuation folder on; false after the logged error (the caller removes the folder).
bool WriteContinuation(MsiHandle install, const MainParameters& p, const std::map<BWWString, BWWString>& cache,
                       const BWWString& folder)
{
    // The files come first and the registry last, so the Run entry is written only when the
    // add-on, the package, the transforms and the marker are in place. Each failing step logs its
    // own error and ends the method at once, except for a failed close of the marker.
    const BWWString addOnPath = JoinPath(folder, p.addOnName);
    if (const BWSTATUS extracted = ExtractBinaryFromMsiFile(p.msi, p.binaryId, addOnPath); extracted != 0)
    {
        LogError(extracted, "ExtractBinaryFromMsiFile failed with {}.", extracted);
        return false;
    }
    // The continued setup runs from this copy, so it does not depend on the original package path
    // after the restart.
    const BWWString packageCopy = JoinPath(folder, FileName(p.msi));
    if (const BWSTATUS copied = brenwick::BWWinCopyFile(p.msi.c_str(), packageCopy.c_str()); copied != 0)
    {
        LogError(HResultForm(copied), "BWWinCopyFile '{}' failed with {}.", packageCopy, copied);
        return false;
    }

    BWWString transformList;
    if (!p.transforms.empty())
    {
        // The package's folder is passed along with the transforms text. The result gives the
        // files to copy, each with its name in the continuation folder, and the list text for the
        // later command line. Without transforms both steps are skipped and the list stays empty.
        const ContinuationTransforms transforms = BuildContinuationTransforms(p.transforms, FolderOf(p.msi));
        for (const TransformCopy& copy : transforms.copies)
        {
            const BWWString target = JoinPath(folder, copy.targetName);
            if (const BWSTATUS copied = brenwick::BWWinCopyFile(copy.source.c_str(), target.c_str()); copied != 0)
            {
                LogError(HResultForm(copied), "BWWinCopyFile '{}' to '{}' failed with {}.", copy.source, target, copied);
                return false;
            }
            Log("Copied: '{}' to '{}'", copy.source, target);
        }
        transformList = transforms.list;
    }

    // The file has to exist before it is handed to RemoveFileOnRebootIfExists. A failed close is
    // logged but does not stop the run, since the file has been created by then; a failed creation
    // or registration does.
    const BWWString marker = JoinPath(folder, kRebootMarkerFileName);
    const EmptyFileResult created = CreateEmptyFile(marker);
    if (created.createError != 0)
    {
        LogError(HResultForm(created.createError), "CreateFileW '{}' failed with {}.", marker, BWSTATUS(created.createError));
        return false;
    }
    if (created.closeError != 0)
        LogError(HResultForm(created.closeError), "CloseHandle for '{}' failed with {}.", marker, BWSTATUS(created.closeError));
    if (const BWSTATUS marked = RemoveFileOnRebootIfExists(marker); marked != 0)
    {
        LogError(marked, "RemoveFileOnRebootIfExists '{}' failed with {}.", marker, marked);
        return false;
    }

    BWWinRegKey runKey;
    if (const BWSTATUS opened = runKey.Create(HKEY_LOCAL_MACHINE, kRunKeyPath); opened != 0)
    {
        LogError(HResultForm(opened), "Create/Open key 'HKLM\\{}' failed with {}.", kRunKeyPath, opened);
        return false;
    }
    // The ID is quoted as well, so the add-on receives it as one argument whatever it holds.
    const BWWString runEntry = brenwick::BWFormat(L"\"{}\" {} \"{}\"", addOnPath, L"continue", p.installerId);
    // The value is named after the installer ID, so preparing the same installer again replaces
    // its entry instead of adding a second one. The data has the form "folder\addon.exe" continue
    // "ID", with the program path quoted because it may hold blanks.
    if (const BWSTATUS set = runKey.SetString(p.installerId.c_str(), runEntry, REG_EXPAND_SZ); set != 0)
    {
        LogError(HResultForm(set), "Set value '{}' = '{}' under the Run key failed with {}.", p.installerId, runEntry, set);
        return false;
    }
    runKey.Close();

    // CheckInstallerId has refused separators and blanks in the ID, so it forms exactly one level
    // below SOFTWARE.
    const BWWString continueKeyPath = brenwick::BWFormat(L"SOFTWARE\\{}\\{}", p.installerId, L"continue");
    BWWinRegKey continueKey;
    if (const BWSTATUS opened = continueKey.Create(HKEY_LOCAL_MACHINE, continueKeyPath.c_str()); opened != 0)
    {
        LogError(HResultForm(opened), "Create/Open key 'HKLM\\{}' failed with {}.", continueKeyPath, opened);
        return false;
    }
    // With the package a.msi and the log C:\l\a.log this becomes /i "folder\a.msi" /l*v
    // "C:\l\continue_a.log", followed by TRANSFORMS="..." when there is a list. The prefix keeps
    // the continued run from writing over the log of this one, which stays in the same folder.
    BWWString commandLine = brenwick::BWFormat(L"/i \"{}\"", packageCopy);
    if (!p.log.empty())
        commandLine += brenwick::BWFormat(L" /l*v \"{}\"", JoinPath(FolderOf(p.log), L"continue_" + FileName(p.log)));
    if (!transformList.empty())
        commandLine += brenwick::BWFormat(L" TRANSFORMS=\"{}\"", transformList);
    const struct
    {
        const wchar_t* name;
        const BWWString& data;
        DWORD type;
    } values[] = {{L"MsiExecCmdLine", commandLine, REG_EXPAND_SZ}, {L"ProductCode", p.productCode, REG_SZ}};
    // The command line is stored as an expandable string and the product code as a plain one. Both
    // are required, so the first failure ends the preparation.
    for (const auto& value : values)
    {
        if (const BWSTATUS set = continueKey.SetString(value.name, value.data, value.type); set != 0)
        {
            LogError(HResultForm(set), "Set value '{}' = '{}' under the installer continue-key failed with {}.", value.name,
                     value.data, set);
            return false;
        }
    }

    // The properties get a subkey of their own, so the tighter access rights apply to them and not
    // to the command line beside them.
    const BWWString cacheKeyPath = continueKeyPath + L"\\properties";
    BWWinRegKey cacheKey;
    if (const BWSTATUS opened = cacheKey.Create(HKEY_LOCAL_MACHINE, cacheKeyPath.c_str()); opened != 0)
    {
        LogError(HResultForm(opened), "Create/Open key 'HKLM\\{}\\{}' failed with {}.", continueKeyPath, "properties", opened);
        return false;
    }
    // Secured before the first value is written.
    if (const BWSTATUS secured = SecureCacheKey(install, cacheKeyPath); secured != 0)
    {
        LogError(secured, "Securing key 'HKLM\\{}\\{}' failed with {}.", continueKeyPath, "properties", secured);
        return false;
    }
    // Written ahead of the cached properties: a cached one that is also called INSTDIR would
    // replace this value.
    if (const BWSTATUS set = cacheKey.SetString(L"INSTDIR", p.instDir); set != 0)
    {
        LogError(HResultForm(set), "Set value 'INSTDIR' = '{}' under the installer property cache key failed with {}.", p.instDir, set);
        return false;
    }
    for (const auto& [name, value] : cache)
    {
        if (const BWSTATUS set = cacheKey.SetString(name.c_str(), value); set != 0)
        {
            LogError(HResultForm(set), "Set value '{}' = '{}' under the installer property cache key failed with {}.", name, value,
                     set);
            return false;
        }
    }
    // An empty cache is no failure. The key still exists then, with INSTDIR in it.
    if (cache.empty())
        Log("No managed properties to cache.");
    return true;
}

// An earlier result that is an error among the task runner's codes; 7 (every package declined)
// and 21 are answers, not failures.
bool IsErrorResult(uint32_t code)
{
    // The errors are 3 and the range 8 to 20, both ends included. The two restart codes, 1 and 2,
    // have been handled by the caller before it asks.
    return code == SetupResult::Error || (code >= 8 && code <= 20);
}

// Decides whether a continuation is needed before anything is written. All parameters are read and
// checked first, then the status handed in, then the combined result of the earlier tasks. Either
// of the two can ask for the restart; if neither does, the action ends with success and leaves no
// folder or key. Only then is the continuation folder created and filled.
ActionOutcome PrepareContinueAfterRestart(CustomAction& action)
{
    const std::vector<ParameterGroup>& groups = action.Groups();
    MainParameters p;
    ParameterReader()
        .Key("K_MSI", "msiFilePathAndName", p.msi)
        .Key("K_TFS", "transforms", p.transforms)
        .Key("K_LOG", "logPathAndName", p.log)
        .Key("K_UI", "uiLevel", p.uiLevel)
        .Key("K_BIN_ID", "bwSetupAddOnBinaryId", p.binaryId)
        .Key("K_SANAME", "bwSetupAddOnFileName", p.addOnName)
        .Key("K_IID", "installerID", p.installerId)
        .Key("K_PCODE", "productCode", p.productCode)
        .Key("K_STATUS", nullptr, p.statusText, &p.statusSeen)
        .Read(groups);
    // The conversion runs before CheckRequired, so a status that is not a number is reported ahead
    // of any missing parameter. An absent status leaves 0 here and is caught by CheckRequired
    // through statusSeen.
    uint32_t previousStatus = 0;
    if (p.statusSeen)
    {
        if (const BWSTATUS converted = brenwick::BWConvertStringToNumeric(p.statusText.c_str(), previousStatus); converted != 0)
        {
            LogError(converted, "BWConvertStringToNumeric failed for status code with {}", converted);
            return Finish(SetupResult::Error);
        }
        Log("previousStatusCode = {}", previousStatus);
    }
    if (!CheckRequired(p))
        return Finish(SetupResult::Error);

    ParameterReader().Key("K_CITD", "commonTmpInstDir", p.commonDir).Key("K_INSTDIR", "instDir", p.instDir).Read(groups);
    if (p.commonDir.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing common temporary installer directory.");
        return Finish(SetupResult::Error);
    }
    if (p.instDir.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing main installation directory.");
        return Finish(SetupResult::Error);
    }

    std::map<BWWString, BWWString> cache;
    if (!ReadCachedProperties(groups, cache))
        return Finish(SetupResult::Error);

    ParameterReader().Key("K_ENPCKS", "enabledPackagesStr", p.enabledPackages).Read(groups);
    if (p.enabledPackages.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing list with enabled packages.");
        return Finish(SetupResult::Error);
    }
    std::vector<BWWString> resultFiles;
    if (!ReadResultFiles(groups, p.commonDir, p.enabledPackages, resultFiles))
        return Finish(SetupResult::Error);

    // Codes 1 and 2 both count as a request for a restart, and the result files are still examined
    // afterwards, as a failed task among them overrules the request. Any other code except 0 is
    // returned unchanged, without a look at the result files.
    bool restartNeeded = false;
    if (previousStatus == SetupResult::RestartToComplete || previousStatus == SetupResult::RestartToContinue)
    {
        Log("Previous tasks before installation requested reboot.");
        restartNeeded = true;
    }
    else if (previousStatus != SetupResult::Success)
    {
        LogError(kPathNotFoundHResult, "Previous tasks before installation already failed with {}.", previousStatus);
        return Finish(previousStatus);
    }

    // Starts as an error, so a result is taken for a success only when the call has set it.
    uint32_t reduced = SetupResult::Error;
    if (const BWSTATUS processed = ProcessLastTaskResultList(resultFiles, reduced); processed != 0)
    {
        LogError(processed, "ProcessLastTaskResultList failed with {}.", processed);
        return Finish(SetupResult::Error);
    }
    if (reduced == SetupResult::RestartToComplete || reduced == SetupResult::RestartToContinue)
    {
        Log("Previous task requested reboot.");
        restartNeeded = true;
    }
    else if (IsErrorResult(reduced))
    {
        // A failed task is no reason to go on after a restart, and no success either.
        const uint32_t merged = MergeResultCode(previousStatus, reduced);
        // The previous status can only be 0, 1 or 2 here, and each of these gives way to an error
        // code. With 1 stored and 8 reduced, the action returns 8.
        LogError(brenwick::BWSTATUS_FAILED, "Previous task failed with {}. No continuation after restart is prepared.", reduced);
        return Finish(merged);
    }
    if (!restartNeeded)
    {
        Log("Finished successfully. No reboot requirement detected.");
        return Finish(SetupResult::Success);
    }

    // At this level only the result is handed back: no folder, Run entry or continue key is made,
    // so the restart and what follows it are left to whoever started the setup.
    if (p.uiLevel == L"2")
        return FinishAndSkip(SetupResult::RestartToContinue, p.commonDir);

    BWWString folder;
    if (const BWSTATUS created = CreateTmpAdminDir(folder); created != 0)
    {
        LogError(created, "CreateTmpAdminDir failed with {}.", created);
        return Finish(SetupResult::Error);
    }
    // Covers an exception thrown while the folder is being filled; the ordinary failure below
    // removes the folder itself. The path is captured by copy, because the local variable is gone
    // once the exception has left this method.
    action.SetExceptionCleanup([folder] { RemoveDirTreeIfExists(folder); });
    if (!WriteContinuation(action.Install(), p, cache, folder))
    {
        RemoveDirTreeIfExists(folder);
        return Finish(SetupResult::Error);
    }
    // The same result as at UI level 2, but with the continuation in place.
    return FinishAndSkip(SetupResult::RestartToContinue, p.commonDir);
}
} // namespace
} // namespace bwica

// Only passes the action on to CustomAction::Run under its own name; the work and the result codes
// are in PrepareContinueAfterRestart.
BWICA_EXPORT CaPrepareContinueAfterRestart(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaPrepareContinueAfterRestart, bwica::PrepareContinueAfterRestart);
}
