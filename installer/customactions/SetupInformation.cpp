// The setup-information key HKEY_LOCAL_MACHINE\SOFTWARE\<installer ID>: written, completed,
// read back and removed by five exports.
#include "installer/support/BWWinRegKey.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "SafeTargets.h"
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

// The path is relative to HKLM and serves both the registry calls and the log. The ID must have
// passed CheckInstallerId, or a backslash in it would lead to a deeper key.
BWWString SetupInfoKeyPath(const BWWString& installerId)
{
    return brenwick::BWFormat(L"SOFTWARE\\{}", installerId);
}

// The actions that take only the installer ID.
bool ReadInstallerId(const CustomAction& action, BWWString& installerId)
{
    // CheckInstallerId logs why an ID is refused, so callers return an error without a message of
    // their own.
    ParameterReader().Key("K_IID", "installerID", installerId).Read(action.Groups());
    return CheckInstallerId(installerId);
}

// Logs its own failure and returns false, which lets InstallSetupInfo chain several writes in one
// condition.
bool WriteValue(BWWinRegKey& key, const wchar_t* name, const BWWString& text)
{
    const BWSTATUS written = key.SetString(name, text);
    if (written == 0)
        return true;
    LogError(HResultForm(written), "Set value '{}' = '{}' under the setup key failed with {}.", name, text, written);
    return false;
}

// Checks all parameters before the key is created, so a refused call leaves the registry
// unchanged.
ActionOutcome InstallSetupInfo(CustomAction& action)
{
    BWWString installDir, installerId, productCode, productName, lastMaintenanceAlternation;
    // Tells an absent parameter from an empty one. Empty is a legal value here and leads to "1"
    // below, so testing the text itself would refuse it.
    bool haveLastMaintenanceAlternation = false;
    ParameterReader()
        .Key("K_IID", "installerID", installerId)
        .Key("K_INSTDIR", "instDir", installDir)
        .Key("K_LMAI", "lastMainAltInfo", lastMaintenanceAlternation, &haveLastMaintenanceAlternation)
        .Key("K_PCODE", "productCode", productCode)
        .Key("K_PNAME", "productName", productName)
        .Read(action.Groups());

    // The order of the rows decides which message appears: the loop stops at the first missing
    // parameter, so with several missing only one is logged.
    const struct
    {
        bool missing;
        const char* text;
    } required[] = {{installDir.empty(), "Missing installation directory."},
                    {installerId.empty(), "Missing installer ID."},
                    {productCode.empty(), "Missing product code."},
                    {productName.empty(), "Missing product name."},
                    {!haveLastMaintenanceAlternation, "Missing last maintenance alternation info."}};
    for (const auto& check : required)
    {
        if (check.missing)
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "{}", check.text);
            return Finish(SetupResult::Error);
        }
    }
    // The table has only ruled out an empty ID; this checks its form before it becomes part of a
    // key path.
    if (!CheckInstallerId(installerId))
        return Finish(SetupResult::Error);

    const BWWString path = SetupInfoKeyPath(installerId);
    BWWinRegKey key;
    const BWSTATUS created = key.Create(HKEY_LOCAL_MACHINE, path.c_str());
    if (created != 0)
    {
        LogError(HResultForm(created), "Create/Open key 'HKLM\\{}' failed with {}.", path, created);
        return Finish(SetupResult::Error);
    }
    BWWString windowsInstallDir = installDir;
    for (wchar_t& c : windowsInstallDir)
    {
        if (c == L'/')
            c = L'\\';
    }
    // Flips the last value: empty or "0" gives "1", and "1" gives "0", as does any other text. The
    // stored value thus always differs from the one passed in.
    const BWWString alternation = lastMaintenanceAlternation.empty() || lastMaintenanceAlternation == L"0" ? L"1" : L"0";
    // The chain stops at the first failed write; values written before it stay in the key.
    if (!WriteValue(key, L"InstallDir", windowsInstallDir) || !WriteValue(key, L"ProductCode", productCode) || !WriteValue(key, L"ProductName", productName) || !WriteValue(key, L"MaintenanceAlternationInfo", alternation))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Works from the parent key, because the installer ID is the name of the subtree to delete. The ID
// check must stay ahead of this, as it makes sure the name denotes one key directly below
// SOFTWARE.
ActionOutcome RemoveSetupInfo(CustomAction& action)
{
    BWWString installerId;
    if (!ReadInstallerId(action, installerId))
        return Finish(SetupResult::Error);
    BWWinRegKey software;
    const BWSTATUS opened = software.OpenKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", kReadWrite);
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}.", "SOFTWARE", opened);
        return Finish(SetupResult::Error);
    }
    const BWSTATUS deleted = software.DeleteTree(installerId.c_str());
    // A key that is already gone is the wanted end state, so the action can be repeated without an
    // error.
    if (IsNotFound(deleted))
    {
        Log("Setup registry key '{}' under the software key doesn't exists.", installerId);
        return Finish(SetupResult::Success);
    }
    if (deleted != 0)
    {
        LogError(HResultForm(deleted), "DeleteTree of key '{}' under the software key failed with {}.", installerId, deleted);
        return Finish(SetupResult::Error);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// One stored value: 0 found or not found (empty), else the failure, already logged.
BWSTATUS QueryStored(const BWWinRegKey& key, const wchar_t* name, BWWString& value, bool& found)
{
    // Makes sure that a value that isn't found reads as empty, whatever the caller's variable held
    // before.
    value.clear();
    const BWSTATUS queried = key.QueryString(name, value);
    found = queried == 0;
    if (queried == 0 || IsNotFound(queried))
        return 0;
    LogError(HResultForm(queried), "Query value '{}' under the setup key failed with {}.", name, queried);
    return queried;
}

// Sets one installer property and logs a failure, so the reading action only has to return an
// error.
bool Publish(CustomAction& action, const char* property, const BWWString& value)
{
    const uint32_t result = SetProperty(action.Install(), property, value);
    if (result == 0)
        return true;
    LogError(HResultForm(result), "MsiSetProperty('{}' = '{}') failed with {}.", property, value, BWSTATUS(result));
    return false;
}

// Hands the stored values to the installation as properties. The key and its InstallDir value
// decide whether an earlier setup counts as present: without either one the action succeeds and
// sets nothing. The remaining values are optional.
ActionOutcome ReadExistingSetupInfo(CustomAction& action)
{
    BWWString installerId;
    if (!ReadInstallerId(action, installerId))
        return Finish(SetupResult::Error);
    const BWWString path = SetupInfoKeyPath(installerId);
    BWWinRegKey key;
    // Read access is enough, as nothing in the key is changed here.
    const BWSTATUS opened = key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
    if (IsNotFound(opened))
    {
        Log("Setup key doesn't exists, so no information about an existing setup is available.");
        return Finish(SetupResult::Success);
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Create/Open key 'HKLM\\{}' failed with {}.", path, opened);
        return Finish(SetupResult::Error);
    }

    BWWString installDir;
    bool found = false;
    if (QueryStored(key, L"InstallDir", installDir, found) != 0)
        return Finish(SetupResult::Error);
    if (!found)
    {
        Log("Installation directory not found, so no information about an existing setup is available.");
        return Finish(SetupResult::Success);
    }
    Log("Installation directory: '{}'", installDir);
    // From here on properties are set as the values are read, so an error further down leaves the
    // earlier ones set.
    if (const uint32_t set = SetProperty(action.Install(), "INSTDIR", installDir); set != 0)
    {
        LogError(HResultForm(set), "MsiSetProperty('INSTDIR' = '{}') failed with {}.", installDir, BWSTATUS(set));
        return Finish(SetupResult::Error);
    }

    BWWString productCode;
    // The found flag is reused; each QueryStored call sets it anew, so it must be looked at before
    // the next call.
    if (QueryStored(key, L"ProductCode", productCode, found) != 0)
        return Finish(SetupResult::Error);
    found ? Log("Product code: '{}'", productCode) : Log("Product code not found.");
    // Passed on even when the value wasn't found, then as empty text. The completed flag and the
    // alternation info below are passed on only when they have something to say.
    if (!Publish(action, "BWICA_PROP_EXISTING_SETUP_PRODUCT_CODE", productCode))
        return Finish(SetupResult::Error);

    BWWString productName;
    if (QueryStored(key, L"ProductName", productName, found) != 0)
        return Finish(SetupResult::Error);
    found ? Log("Product name: '{}'", productName) : Log("Product name not found.");
    if (!Publish(action, "BWICA_PROP_EXISTING_SETUP_PRODUCT_NAME", productName))
        return Finish(SetupResult::Error);

    BWWString completed;
    if (QueryStored(key, L"IsInstallComplete", completed, found) != 0)
        return Finish(SetupResult::Error);
    found ? Log("Is completed: '{}'", completed) : Log("'Completed' flag not found.");
    // Only the exact text "1", as SaveSetupCompletedInfo writes it, counts as completed. With a
    // missing flag or other text the property isn't touched.
    if (completed == L"1" && !Publish(action, "BWICA_PROP_EXISTING_SETUP_IS_COMPLETED", completed))
        return Finish(SetupResult::Error);

    BWWString alternation;
    if (QueryStored(key, L"MaintenanceAlternationInfo", alternation, found) != 0)
        return Finish(SetupResult::Error);
    found ? Log("Maintenance alternation info: '{}'", alternation) : Log("Maintenance alternation info not found.");
    // A missing and an empty value are treated alike: the property is left alone.
    if (!alternation.empty() && !Publish(action, "BWICA_PROP_MAINTENANCE_ALTERNATION_INFO", alternation))
        return Finish(SetupResult::Error);

    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Opens the key without creating it, so a missing key is an error. CaInstallSetupInfo has to have
// written the key for the same installer ID before.
ActionOutcome SaveSetupCompletedInfo(CustomAction& action)
{
    BWWString installerId;
    if (!ReadInstallerId(action, installerId))
        return Finish(SetupResult::Error);
    const BWWString path = SetupInfoKeyPath(installerId);
    BWWinRegKey key;
    const BWSTATUS opened = key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), kReadWrite);
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}.", path, opened);
        return Finish(SetupResult::Error);
    }
    const BWSTATUS written = key.SetString(L"IsInstallComplete", L"1");
    if (written != 0)
    {
        LogError(HResultForm(written), "Set value '{}' = '1' under the setup key failed with {}.", "IsInstallComplete", written);
        return Finish(SetupResult::Error);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Undoes SaveSetupCompletedInfo and leaves the other values of the key alone. Both a missing key
// and a missing value count as success, since the flag is absent either way.
ActionOutcome RemoveSetupCompletedInfo(CustomAction& action)
{
    BWWString installerId;
    if (!ReadInstallerId(action, installerId))
        return Finish(SetupResult::Error);
    const BWWString path = SetupInfoKeyPath(installerId);
    BWWinRegKey key;
    const BWSTATUS opened = key.OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), kReadWrite);
    if (IsNotFound(opened))
    {
        Log("The setup key doesn't exist. There is no completion info to remove.");
        return Finish(SetupResult::Success);
    }
    if (opened != 0)
    {
        LogError(HResultForm(opened), "Open key 'HKLM\\{}' failed with {}.", path, opened);
        return Finish(SetupResult::Error);
    }
    // Only the flag is deleted; ReadExistingSetupInfo still finds the directory and product values
    // afterwards, but no longer reports the setup as completed.
    const BWSTATUS deleted = key.DeleteValue(L"IsInstallComplete");
    if (IsNotFound(deleted))
    {
        Log("No completion info to remove.");
        return Finish(SetupResult::Success);
    }
    if (deleted != 0)
    {
        LogError(HResultForm(deleted), "Delete value '{}' under the setup key failed with {}.", "IsInstallComplete", deleted);
        return Finish(SetupResult::Error);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

// Like the other exports, passes Run the installer's handle, the action's name constant and the
// function that does the work.
BWICA_EXPORT CaInstallSetupInfo(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaInstallSetupInfo, bwica::InstallSetupInfo);
}

BWICA_EXPORT CaRemoveSetupInfo(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaRemoveSetupInfo, bwica::RemoveSetupInfo);
}

BWICA_EXPORT CaReadExistingSetupInfo(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaReadExistingSetupInfo, bwica::ReadExistingSetupInfo);
}

// Meant to follow CaInstallSetupInfo, whose key it needs; CaRemoveSetupCompletedInfo takes the
// flag away again.
BWICA_EXPORT CaSaveSetupCompletedInfo(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaSaveSetupCompletedInfo, bwica::SaveSetupCompletedInfo);
}

BWICA_EXPORT CaRemoveSetupCompletedInfo(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaRemoveSetupCompletedInfo, bwica::RemoveSetupCompletedInfo);
}
