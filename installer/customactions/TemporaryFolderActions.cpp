// CaCreateCommonInstTmpDir and CaCleanupOnExit: the common temporary installer directory.
#include "Exports.h"
#include "ImplicitUninstallation.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "SafeTargets.h"
#include "TemporaryFolders.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Passes the new folder on in two properties: V_CITD holds the bare path, KVP_CITD the same path
// as a key and value pair, for example "K_CITD=C:\Temp\x". The folder is created first because
// both values need its path.
ActionOutcome CreateCommonInstTmpDir(CustomAction& action)
{
    BWWString path;
    const BWSTATUS created = CreateTmpStandarUserDir(path);
    // The top bit of a status marks failure, so a failure is negative once read as signed:
    // 0x80070005 is below 0, while 0 and positive success codes pass.
    if (static_cast<int32_t>(created.value) < 0)
    {
        LogError(created, "CreateTmpStandarUserDir failed with {}.", created);
        return Finish(SetupResult::Error);
    }
    const uint32_t folderSet = SetProperty(action.Install(), "V_CITD", path);
    if (folderSet != 0)
    {
        LogError(HResultForm(folderSet), "MsiSetProperty  {} = '{}' failed with {}.", "V_CITD", path, BWSTATUS(folderSet));
        return Finish(SetupResult::Error);
    }
    const BWWString parameter = brenwick::BWFormat(L"{}={}", L"K_CITD", path);
    const uint32_t parameterSet = SetProperty(action.Install(), "KVP_CITD", parameter);
    if (parameterSet != 0)
    {
        LogError(HResultForm(parameterSet), "MsiSetProperty {} = '{}' failed with {}.", "KVP_CITD", parameter, BWSTATUS(parameterSet));
        return Finish(SetupResult::Error);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Either parameter may be empty, and its step is then skipped. Both are checked before anything is
// deleted, so an invalid installer ID also keeps the directory in place.
ActionOutcome CleanupOnExit(CustomAction& action)
{
    BWWString directory;
    BWWString installerId;
    ParameterReader(ParameterReader::UnknownKey::IsReported)
        .Key("K_RMDIR", "dirToRemove", directory)
        .Key("K_IID", "installerID", installerId)
        .Read(action.Groups());

    // Nothing is removed in the name of a parameter that names something else.
    if (!installerId.empty() && !IsValidRegistryId(installerId))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", installerId);
        return Finish(SetupResult::Error);
    }
    // The removal below is recursive and does not check its target, so this test is what limits it
    // to temporary installer folders.
    if (!directory.empty() && !IsTemporaryInstallerFolder(directory))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Directory '{}' is not a temporary installer directory; it is not removed.", directory);
        return Finish(SetupResult::Error);
    }

    if (directory.empty())
        Log("No directory to remove.");
    if (installerId.empty())
        Log("No installer ID.");
    if (!directory.empty())
    {
        const BWSTATUS removed = RemoveDirTreeIfExists(directory);
        // A failed removal is only logged. The result is still deleted and the action still
        // reports success, so a leftover folder does not fail the setup.
        if (static_cast<int32_t>(removed.value) < 0)
            LogError(removed, "RemoveDirTreeIfExists failed with {}.", removed);
    }
    if (!installerId.empty())
    {
        const BWSTATUS deleted = DeleteResult(installerId);
        if (static_cast<int32_t>(deleted.value) < 0)
            LogError(deleted, "DeleteResult failed with {}.", deleted);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

// The export only ties the action's name to its function; the work runs inside CustomAction::Run.
BWICA_EXPORT CaCreateCommonInstTmpDir(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCreateCommonInstTmpDir, bwica::CreateCommonInstTmpDir);
}

BWICA_EXPORT CaCleanupOnExit(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCleanupOnExit, bwica::CleanupOnExit);
}
