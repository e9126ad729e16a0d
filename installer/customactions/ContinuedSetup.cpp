// A setup started again after a restart recognises itself through the Run entry, the reboot
// marker beside the add-on and the continue key, restores the cached properties, and stops
// while the restart is still missing.
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinFiles.h"
#include "installer/support/BWWinRegKey.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Paths.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "ContinuationTransforms.h"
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
constexpr const char* kRebootIsStillRequired = "BWICA_PROP_REBOOT_IS_STILL_REQUIRED";
constexpr const char* kSetupIsContinued = "V_SIC";
// Bounds the enumeration: indexes 0 to 99999 are read, so the loop ends even if EnumValue never
// reports the end.
constexpr uint32_t kMaxCachedProperties = 100000;

ActionOutcome Failed()
{
    return Finish(SetupResult::Error);
}

// Sets every value of the continue key's "properties" subkey as a session property.
bool RestoreCachedProperties(MsiHandle install, const BWWString& continueKeyPath)
{
    // Properties are set one by one and the first failure stops the loop. Those set before it stay
    // set in the session, and the caller turns the false result into a failed action.
    BWWinRegKey properties;
    const BWSTATUS opened =
        properties.OpenKey(HKEY_LOCAL_MACHINE, (continueKeyPath + L"\\properties").c_str(), KEY_READ);
    // A setup that cached nothing has no such subkey, which is a normal case and not an error.
    if (IsNotFound(opened))
    {
        Log("No cached properties to restore.");
        return true;
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}\\{}' failed with {}.", continueKeyPath, "properties", opened);
        return false;
    }
    for (uint32_t index = 0; index < kMaxCachedProperties; ++index)
    {
        std::wstring name;
        // Values are found by index, so none may be deleted while this loop runs. Removal is left
        // to RemoveCachedProperties once everything has been restored.
        const BWSTATUS enumerated = properties.EnumValue(index, name);
        if (enumerated == ERROR_NO_MORE_ITEMS)
        {
            if (index == 0)
                Log("No cached properties to restore.");
            return true;
        }
        if (enumerated != 0)
        {
            LogError(HResultForm(enumerated), "EnumValue({}) failed with {}.", index, enumerated);
            return false;
        }
        std::wstring value;
        if (const BWSTATUS read = properties.QueryString(name.c_str(), value); read != 0)
        {
            LogError(HResultForm(read), "QueryString for value '{}' under the property cache key failed with {}.", name, read);
            return false;
        }
        if (const uint32_t set = MsiApi::Current().SetProperty(install, name.c_str(), value.c_str()); set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty('{}') failed with {}.", name, BWSTATUS(set));
            return false;
        }
        Log("Property restored: '{}' = '{}'", name, value);
    }
    return true;
}

// Cached values may be sensitive: once restored after the restart they leave the registry. The
// cache key has no subkeys; the user who runs the setup may delete it without rights on its parent.
void RemoveCachedProperties(const BWWString& continueKeyPath)
{
    BWWinRegKey continueKey;
    BWSTATUS status = continueKey.OpenKey(HKEY_LOCAL_MACHINE, continueKeyPath.c_str(), KEY_READ);
    // Both steps share one status, so the checks below cover a failed open as well as a failed
    // delete. A key that is already gone needs no line.
    if (status == 0)
        status = continueKey.DeleteSubKey(L"properties");
    if (status == 0)
        Log("Restored properties removed from 'HKLM\\{}'.", continueKeyPath);
    else if (!IsNotFound(status))
        LogError(HResultForm(status), "Delete of key '{}' under the continue-key failed with {}.", "properties", status);
}

// Finds out whether this run continues an earlier one and leaves the answer in session properties
// for HandleMissingRestart and PrepareRemoveContinuedSetup. Without a Run entry it is an ordinary
// setup: the action succeeds and sets nothing. With an entry, two separate questions are settled:
// whether the product code is still the same, and whether the restart has yet to happen. The
// cached properties are restored in either case.
ActionOutcome ContinueAfterRestart(CustomAction& action)
{
    BWWString installerId, addOnName, productCode;
    ParameterReader()
        .Key("K_IID", "installerID", installerId)
        .Key("K_PCODE", "productCode", productCode)
        .Key("K_SANAME", "bwSetupAddOnFileName", addOnName)
        .Read(action.Groups());
    if (installerId.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing installer ID.");
        return Failed();
    }
    if (addOnName.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing name of the setup add on executable.");
        return Failed();
    }
    if (productCode.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing product code.");
        return Failed();
    }

    BWWinRegKey runKey;
    const BWSTATUS opened = runKey.OpenKey(HKEY_LOCAL_MACHINE, kRunKeyPath, KEY_READ);
    // No Run key means no entry for this setup, so there is nothing to continue and the action
    // ends with success.
    if (IsNotFound(opened))
    {
        Log("Run key doesn't exists. So no installer entry is to delete.");
        Log("Finished successfully.");
        return Finish(SetupResult::Success);
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}.", kRunKeyPath, opened);
        return Failed();
    }
    std::wstring runEntry;
    const BWSTATUS queried = runKey.QueryString(installerId.c_str(), runEntry);
    // This is the usual way out of a first run. From here on an entry exists, and unreadable data
    // is an error, no longer a reason to carry on as a fresh setup.
    if (IsNotFound(queried))
    {
        Log("Run key entry of the setup does not exist.");
        Log("Finished successfully.");
        return Finish(SetupResult::Success);
    }
    if (queried != 0)
    {
        LogError(HResultForm(queried), "QueryString for value '{}' under the Run key failed with {}.", installerId, queried);
        return Failed();
    }
    Log("Setup is continued.");
    // Provisional: a different product code further down takes it back.
    bool continued = true;

    const std::vector<BWWString> pieces = brenwick::Split(runEntry, {addOnName});
    if (pieces.size() != 2)
    {
        LogError(brenwick::BWSTATUS_FAILED, "Run key value {} has unexpected content.", runEntry);
        return Failed();
    }
    BWWString addOnFolder = brenwick::TrimLeadingChar(pieces[0], L'"');
    while (!addOnFolder.empty() && addOnFolder.back() == L'\\')
        addOnFolder.pop_back();

    bool restartStillRequired = false;
    const BWWString marker = JoinPath(addOnFolder, kRebootMarkerFileName);
    DWORD attributes = 0;
    // Only the existence of the marker counts; its attributes are not looked at.
    const BWSTATUS found = brenwick::BWWinGetFileOrDirAttributes(marker.c_str(), attributes);
    if (found == 0)
    {
        Log("Reboot is still required to continue.");
        restartStillRequired = true;
    }
    else if (!IsNotFound(found))
    {
        // Any error other than "not found" leaves open whether the restart took place, so the
        // action fails instead of guessing.
        LogError(HResultForm(found), "BWWinGetFileOrDirAttributes '{}' failed with {}.", marker, found);
        return Failed();
    }

    const BWWString continueKeyPath = brenwick::BWFormat(L"SOFTWARE\\{}\\{}", installerId, L"continue");
    BWWinRegKey continueKey;
    // Here a missing key is an error, unlike a missing Run entry: the entry says the setup is
    // continued, and without the key there is no product code to compare.
    if (const BWSTATUS status = continueKey.OpenKey(HKEY_LOCAL_MACHINE, continueKeyPath.c_str(), KEY_READ); status != 0)
    {
        LogError(HResultForm(status), "Open key 'HKLM\\{}' failed with {}.", continueKeyPath, status);
        return Failed();
    }
    std::wstring storedProductCode;
    if (const BWSTATUS status = continueKey.QueryString(L"ProductCode", storedProductCode); status != 0)
    {
        LogError(HResultForm(status), "QueryString for value '{}' under the continue-key failed with {}.", "ProductCode",
                 status);
        return Failed();
    }
    // Case is ignored, so the same GUID written in upper and lower case still matches. A real
    // difference is no failure; the run merely does not count as continued.
    if (!brenwick::EqualsNoCase(storedProductCode, productCode.c_str()))
    {
        Log("The continuing setup has a different version.");
        continued = false;
    }
    // Comes before the two flags are set below, so a cached value of the same name cannot
    // overwrite what this run has found out.
    if (!RestoreCachedProperties(action.Install(), continueKeyPath))
        return Failed();
    // While the restart is missing, the cache has to stay for the next start, which restores it
    // again. Once the restart is done it is deleted, but only after every value was restored. A
    // failed deletion is logged and does not stop the setup.
    if (!restartStillRequired)
        RemoveCachedProperties(continueKeyPath);

    // The property is left alone when the product code differs, and PrepareRemoveContinuedSetup
    // then refuses to run unless something else has set it.
    if (continued)
    {
        if (const uint32_t set = SetProperty(action.Install(), kSetupIsContinued, L"1"); set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty(BWICA_PROP_SETUP_IS_CONTINUED) failed with {}.", BWSTATUS(set));
            return Failed();
        }
    }
    // Does not depend on the product code: a setup of another version must wait for the missing
    // restart as well.
    if (restartStillRequired)
    {
        if (const uint32_t set = SetProperty(action.Install(), kRebootIsStillRequired, L"1"); set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty(BWICA_PROP_REBOOT_IS_STILL_REQUIRED) failed with {}.", BWSTATUS(set));
            return Failed();
        }
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Acts on what ContinueAfterRestart stored, so it has to run later in the same session. If the
// property was never set, it reads as empty and the setup goes on.
ActionOutcome HandleMissingRestart(CustomAction& action)
{
    BWWString commonDir;
    ParameterReader().Key("K_CITD", "commonTmpInstDir", commonDir).Read(action.Groups());
    BWWString stillRequired;
    if (const BWSTATUS status = GetProperty(action.Install(), kRebootIsStillRequired, stillRequired); status != 0)
    {
        LogError(status, "GetProperty( BWICA_PROP_REBOOT_IS_STILL_REQUIRED ) failed with {}.", status);
        return Failed();
    }
    // Any text counts as a yes, even "0"; only an empty property means that no restart is missing.
    if (!stillRequired.empty())
    {
        Log("Reboot is still required before the installation.");
        // Besides the result code, the outcome asks for the remaining actions to be skipped and
        // carries the common directory along. CustomAction::Run hands both to Finalize.
        return FinishAndSkip(SetupResult::RestartToContinue, commonDir);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Deletes nothing itself. It only sets a property that requests the removal, and it does so only
// in a run that ContinueAfterRestart has recognised as continued.
ActionOutcome PrepareRemoveContinuedSetup(CustomAction& action)
{
    BWWString continued;
    if (const BWSTATUS status = GetProperty(action.Install(), kSetupIsContinued, continued); status != 0)
    {
        LogError(status, "GetProperty( BWICA_PROP_SETUP_IS_CONTINUED ) failed with {}.", status);
        return Failed();
    }
    // In an ordinary setup the property is empty, and calling this action there is treated as a
    // mistake in the sequence, not as a case with nothing to do.
    if (continued.empty())
    {
        LogError(kInvalidFunctionHResult, "Invalid action call. Setup is not continued.");
        return Failed();
    }
    if (const uint32_t set = SetProperty(action.Install(), "BWICA_PROP_REMOVE_CONTINUED_SETUP", L"1"); set != 0)
    {
        LogError(HResultForm(set), "MsiSetProperty(BWICA_PROP_REMOVE_CONTINUED_SETUP) failed with {}.", BWSTATUS(set));
        return Failed();
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaContinueAfterRestart(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaContinueAfterRestart, bwica::ContinueAfterRestart);
}

// Must be sequenced after CaContinueAfterRestart; before it, the property tested here is not yet
// set and a missing restart would go unnoticed.
BWICA_EXPORT CaHandleMissingRestart(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaHandleMissingRestart, bwica::HandleMissingRestart);
}

// Also relies on CaContinueAfterRestart having run first, and fails if that action did not mark
// the setup as continued.
BWICA_EXPORT CaPrepareRemoveContinuedSetup(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaPrepareRemoveContinuedSetup, bwica::PrepareRemoveContinuedSetup);
}
