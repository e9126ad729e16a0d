/*
 * Keeps setup result codes in the current user's registry and turns the stored ones into the
 * outcome of an installer action. SaveResult writes a code under an installer ID and a subkey. The
 * action collects and checks its IDs, then for each one calls ReadResult before DeleteResult, so a
 * code is normally evaluated once. What the IDs report meets in two flags that only ever change
 * from false to true, and these decide the action's result after the loop.
 */
#include "ImplicitUninstallation.h"

#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinRegKey.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "ResultCodes.h"
#include "SafeTargets.h"
#include "WindowsRegistry.h"
#include "RegistryKey.h"

#include <windows.h>

#include <vector>

using brenwick::BWSTATUS;
using brenwick::BWWinRegKey;
using brenwick::BWWString;

namespace bwica
{
namespace
{

// The ID's result: logged and turned into the outcome; true when a restart is needed.
void Examine(const BWWString& id, bool& anyResult, bool& restartNeeded)
{
    bool found = false;
    uint32_t result = 0;
    const BWSTATUS read = ReadResult(id, kImplicitUninstSubKey, found, result);
    // A failed read counts as "no result": it is logged, and the action goes on with the remaining
    // IDs.
    if (read != 0)
    {
        LogError(read, "ReadResult failed with {}.", read);
        found = false;
    }
    // This has to follow the read, because deleting the ID's key takes the result with it. It runs
    // even when nothing was found, and a failure is only logged, so a code already read is still
    // evaluated below.
    const BWSTATUS deleted = DeleteResult(id);
    if (deleted != 0)
        LogError(deleted, "DeleteResult failed with {}.", deleted);

    if (!found)
    {
        Log("Finished successfully. No information about implicit uninstallation of installation with ID = {} available.", id);
        return;
    }
    // Set for failure codes too: the flag says that a result existed, not that it was good.
    anyResult = true;
    switch (result)
    {
        case SetupResult::Success:
            Log("Implicit uninstallation of installation with ID = {} finished successfully.", id);
            break;
        // Shares the flag with the "continue" case, so the action ends with RestartToContinue for
        // both.
        case SetupResult::RestartToComplete:
            LogError(brenwick::BWSTATUS_INVALID_DATA,
                     "Reboot to complete for implicit uninstallation of installation with ID = {} is unexpected at this point. It is changed to 'reboot to continue'.", id);
            restartNeeded = true;
            break;
        case SetupResult::RestartToContinue:
            Log("Implicit uninstallation of installation with ID = {} finished with 'reboot to continue'.", id);
            restartNeeded = true;
            break;
        // Neither the restart flag nor the outcome changes here. One ID that failed and one that
        // succeeded still end in Success.
        default:
            LogError(brenwick::BWSTATUS_FAILED, "Implicit uninstallation of installation with ID = {} failed with {}. The error is ignored.", id, result);
            break;
    }
}

ActionOutcome ExamineImplicitUninstallation(CustomAction& action)
{
    BWWString installerId;
    BWWString additionalIds;
    ParameterReader()
        .Key("K_IID", "installerID", installerId)
        .Key("K_UC", "additionalInstallerIDsStr", additionalIds)
        .Read(action.Groups());
    if (!CheckInstallerId(installerId))
        return Finish(SetupResult::Error);

    // Every ID is checked before the first one is touched. Empty pieces (";;", or ";" at
    // either end) name nothing and are passed over.
    std::vector<BWWString> ids{installerId};
    // With installer ID X and the list "Y;;Z;" the vector becomes X, Y, Z. Duplicates are kept:
    // once the first pass has deleted the key, the second finds nothing and leaves the flags as
    // they are.
    for (const BWWString& piece : brenwick::Split(additionalIds, {L";"}))
    {
        if (piece.empty())
            continue;
        if (!IsValidRegistryId(piece))
        {
            LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", piece);
            return Finish(SetupResult::Error);
        }
        ids.push_back(piece);
    }

    bool anyResult = false;
    bool restartNeeded = false;
    for (const BWWString& id : ids)
        Examine(id, anyResult, restartNeeded);

    if (!anyResult)
    {
        Log("Finished successfully. No information about implicit uninstallations available.");
        return Finish(SetupResult::Success);
    }
    // One ID that asks for a restart is enough, whatever the others reported.
    if (restartNeeded)
    {
        Log("Implicit uninstallations finished, but a reboot is required to continue.");
        return Finish(SetupResult::RestartToContinue);
    }
    Log("Implicit uninstallations finished. No reboot required.");
    return Finish(SetupResult::Success);
}
} // namespace

// Both names become parts of a key path, so both are checked before the path is built. Failures
// come back in HRESULT form, while the log text shows the code as the registry call gave it.
BWSTATUS SaveResult(const BWWString& installerId, const BWWString& subKeyName, uint32_t result)
{
    Log("SaveResult [ installerID = {}, subKeyName = {}, result = {}", installerId, subKeyName, result);
    if (!IsValidRegistryId(installerId) || !IsValidRegistryId(subKeyName))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", installerId);
        Log("SaveResult ]");
        return brenwick::BWSTATUS_INVALID_PARAMETER;
    }
    // ID X with the subkey "ImplicitUninst" gives "SOFTWARE\X\ImplicitUninst".
    const BWWString path = brenwick::BWFormat(L"SOFTWARE\\{}\\{}", installerId, subKeyName);
    BWSTATUS status = 0;
    BWWinRegKey key;
    const BWSTATUS created = key.Create(HKEY_CURRENT_USER, path.c_str());
    if (created != 0)
    {
        status = HResultForm(created);
        LogError(status, "Create/Open key 'HKCU\\{}' failed with {}.", path, created);
    }
    else if (const BWSTATUS written = key.SetDword(L"Result", result); written != 0)
    {
        status = HResultForm(written);
        LogError(status, "Set value '{}' = '{}' under the setup key failed with {}.", "Result", result, written);
    }
    Log("SaveResult ]");
    return status;
}

// The outputs are reset first, so every way out except the last leaves found false and result 0. A
// missing SOFTWARE key, result key or value is not an error: it returns 0 with found false, and
// callers must look at found before they use result. The two lambdas make sure that the closing
// log line is written on each return.
BWSTATUS ReadResult(const BWWString& installerId, const BWWString& subKeyName, bool& found, uint32_t& result)
{
    Log("ReadResult [ installerID = {}, subKeyName = {}", installerId, subKeyName);
    found = false;
    result = 0;
    const auto finish = [](BWSTATUS status) {
        Log("ReadResult ]");
        return status;
    };
    const auto nothingFound = [&]() {
        Log("No result found, so there is nothing to do.");
        return finish(0);
    };
    if (!IsValidRegistryId(installerId) || !IsValidRegistryId(subKeyName))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", installerId);
        return finish(brenwick::BWSTATUS_INVALID_PARAMETER);
    }

    BWWinRegKey software;
    const BWSTATUS softwareOpened = software.OpenKey(HKEY_CURRENT_USER, L"SOFTWARE", kReadWrite);
    if (IsNotFound(softwareOpened))
        return nothingFound();
    // Not-found codes are nonzero as well, so they must be sorted out before this test. The same
    // order holds for the two lookups below.
    if (softwareOpened != 0)
    {
        LogError(HResultForm(softwareOpened), "Open key 'HKCU\\{}' failed with {}.", "SOFTWARE", softwareOpened);
        return finish(HResultForm(softwareOpened));
    }
    const BWWString relative = brenwick::BWFormat(L"{}\\{}", installerId, subKeyName);
    BWWinRegKey key;
    const BWSTATUS opened = key.OpenKey(software.Handle(), relative.c_str(), KEY_READ);
    if (IsNotFound(opened))
        return nothingFound();
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKCU\\{}\\{}' failed with {}.", "SOFTWARE", relative, opened);
        return finish(HResultForm(opened));
    }
    DWORD value = 0;
    const BWSTATUS queried = key.QueryDword(L"Result", value);
    if (IsNotFound(queried))
        return nothingFound();
    if (queried != 0)
    {
        // The query can fail with a code that is already an HRESULT, which is negative as a signed
        // number. Such a code is kept, for example 0x80070057, while a plain Windows error such as
        // 5 is converted.
        const BWSTATUS status = static_cast<int32_t>(queried.value) < 0 ? queried : HResultForm(queried);
        LogError(status, "Query value '{}' under the key 'HKCU\\{}\\{}' failed with {}.", "Result", "SOFTWARE", relative, queried);
        return finish(status);
    }
    found = true;
    result = value;
    Log("Read result code: {}.", result);
    return finish(0);
}

// Returns 0 when there is nothing to delete, so it can be called for an ID that never had a
// result.
BWSTATUS DeleteResult(const BWWString& installerId)
{
    Log("DeleteResult [ installerID = {}", installerId);
    const auto finish = [](BWSTATUS status) {
        Log("DeleteResult ]");
        return status;
    };
    // An empty or nested ID would delete far more than this installer's results.
    if (!IsValidRegistryId(installerId))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", installerId);
        return finish(brenwick::BWSTATUS_INVALID_PARAMETER);
    }
    BWWinRegKey software;
    const BWSTATUS opened = software.OpenKey(HKEY_CURRENT_USER, L"SOFTWARE", kReadWrite);
    if (IsNotFound(opened))
    {
        Log("No result found, so there is nothing to do.");
        return finish(0);
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKCU\\{}' failed with {}.", "SOFTWARE", opened);
        return finish(HResultForm(opened));
    }
    // Takes the whole tree below the ID, so results under every subkey name go together, not just
    // the one that was read.
    const BWSTATUS deleted = software.DeleteTree(installerId.c_str());
    if (IsNotFound(deleted))
    {
        Log("Key '{}' under 'HKCU\\{}' doesn't exist.", installerId, "SOFTWARE");
        return finish(0);
    }
    if (deleted != 0)
    {
        LogError(HResultForm(deleted), "DeleteTree of key '{}' under 'HKCU\\{}' failed with {}.", installerId, "SOFTWARE", deleted);
        return finish(HResultForm(deleted));
    }
    return finish(0);
}
} // namespace bwica

BWICA_EXPORT CaExamineImplicitUninstallation(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaExamineImplicitUninstallation, bwica::ExamineImplicitUninstallation);
}
