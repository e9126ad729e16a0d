// The four exit actions: the run's completion, the removal of a temporary tree, the completion
// kept for a later action, and the restart the completion needs.
#include "CompletionOutcome.h"
#include "CompletionResult.h"
#include "Exports.h"
#include "ImplicitUninstallation.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "TemporaryFolders.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// How the run ended, for the three exit actions that share CompleteOnExit. A cancelled run has no
// value here, since CompleteOnExitCancel handles it without computing a completion.
enum class Ending
{
    Success,
    Error,
    Suspend
};

// Callers turn false into SetupResult::Error without logging again, because the failure is logged
// here together with the property's name.
bool ReadProperty(MsiHandle install, const char* name, BWWString& value)
{
    if (const BWSTATUS status = GetProperty(install, name, value); status != 0)
    {
        LogError(status, "GetProperty( {} ) failed with {}.", name, status);
        return false;
    }
    Log("Property {}: '{}'", name, value);
    return true;
}

// missingIsError only changes how an absent K_RMDIR is logged. Nothing is returned, so neither a
// missing directory nor a failed removal alters the action's result.
void RemoveTree(const std::vector<ParameterGroup>& groups, bool missingIsError)
{
    BWWString directory;
    ParameterReader().Key("K_RMDIR", "dirToRemove", directory).Read(groups);
    if (directory.empty())
    {
        if (missingIsError)
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing directory to remove.");
        else
            Log("No directory to remove.");
        return;
    }
    if (const BWSTATUS removed = RemoveDirTreeIfExists(directory); removed != 0)
        LogError(0, "RemoveDirTreeIfExists failed with {}.", removed);
}

// Logs the outcome's line and requests its restart, if it has one. The result passes through
// unchanged unless the restart request fails.
ActionOutcome Apply(MsiHandle install, const ExitOutcome& outcome)
{
    if (outcome.isError)
        LogError(outcome.errorCode, "{}", outcome.line);
    else
        Log("{}", outcome.line);
    if (outcome.restart == RestartMode::None)
        return Finish(outcome.result);
    const bool now = outcome.restart == RestartMode::Now;
    const uint32_t set = MsiApi::Current().SetMode(install, now ? msi::kRunModeRebootNow : msi::kRunModeRebootAtEnd, true);
    // Without the mode set, Windows Installer would not know of the restart, so the action fails
    // instead of returning outcome.result.
    if (set != 0)
    {
        LogError(HResultForm(set),
                 now ? "MsiSetMode failed with {} to set mode MSIRUNMODE_REBOOTNOW"
                     : "MsiSetMode failed with {} to set mode MSIRUNMODE_REBOOTATEND",
                 BWSTATUS(set));
        return Finish(SetupResult::Error);
    }
    Log(now ? "MSIRUNMODE_REBOOTNOW was set successfully." : "MSIRUNMODE_REBOOTATEND was set successfully.");
    return Finish(outcome.result);
}

// The order matters: the completion is computed first, then the tree is removed, then the
// completion is kept or dropped, and last the outcome is applied. An early return for an
// unreadable property or a missing installer ID on success leaves the tree and any kept result
// untouched.
ActionOutcome CompleteOnExit(CustomAction& action, Ending ending)
{
    BWWString upgradingProductCode, remove;
    if (!ReadProperty(action.Install(), "UPGRADINGPRODUCTCODE", upgradingProductCode))
        return Finish(SetupResult::Error);
    // Windows Installer sets UPGRADINGPRODUCTCODE when a product is being removed by an upgrade,
    // so a non-empty value means this run is a part of another product's installation.
    const bool implicitUninstallation = !upgradingProductCode.empty();
    // REMOVE matters only to SuccessOutcome; for the other endings it is not read and stays empty.
    if (ending == Ending::Success && !ReadProperty(action.Install(), "REMOVE", remove))
        return Finish(SetupResult::Error);

    // Taken before RemoveTree, while the directory to remove is still in place.
    const uint32_t completion = GetCompletionResult(action.Install(), action.Groups(), implicitUninstallation);
    Log("GetCompletionResult returned with = {}", completion);

    BWWString installerId, uiLevel, ignored;
    if (ending == Ending::Success)
    {
        // K_CITD is read into a variable that nothing uses afterwards; only the installer ID
        // counts here.
        ParameterReader().Key("K_CITD", nullptr, ignored).Key("K_IID", "installerID", installerId).Read(action.Groups());
        if (installerId.empty())
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing installer ID.");
            return Finish(SetupResult::Error);
        }
    }
    else if (ending == Ending::Error)
    {
        // After an error both values are optional: without an installer ID nothing is kept or
        // deleted, and without a UI level the completion is kept only for an implicit
        // uninstallation.
        ParameterReader()
            .Key("K_CITD", nullptr, ignored)
            .Key("K_IID", "installerID", installerId)
            .Key("K_UI", "uiLevel", uiLevel)
            .Read(action.Groups());
        if (installerId.empty())
            Log("No installer ID.");
        if (uiLevel.empty())
            Log("No UI level.");
    }

    // A missing directory is logged as an error after success or suspend, but as a plain line
    // after an error.
    RemoveTree(action.Groups(), ending != Ending::Error);

    // A suspended run never reads an installer ID, so a result kept earlier stays as it is.
    if (ending != Ending::Suspend && !installerId.empty())
    {
        // Example: an error with no upgrading product and uiLevel "5" saves under
        // kInstOrExplicitUninstSubKey, where CaFinishWithError reads it; the same error with
        // uiLevel "3" deletes the kept result instead. With an upgrading product code, success and
        // error both save under kImplicitUninstSubKey.
        const bool keep = implicitUninstallation || (ending == Ending::Error && uiLevel == L"5");
        if (keep)
        {
            const BWSTATUS saved =
                SaveResult(installerId, implicitUninstallation ? kImplicitUninstSubKey : kInstOrExplicitUninstSubKey, completion);
            // A later action depends on the kept completion, so failing to save it fails this one.
            // A failed delete below is only logged.
            if (saved != 0)
            {
                LogError(saved, "SaveResult failed with {}.", saved);
                return Finish(SetupResult::Error);
            }
        }
        else if (const BWSTATUS deleted = DeleteResult(installerId); deleted != 0)
        {
            LogError(deleted, "DeleteResult failed with {}.", deleted);
        }
    }

    // Suspend leaves the switch and reaches the final return, so every path applies an outcome.
    switch (ending)
    {
        case Ending::Success:
            return Apply(action.Install(), SuccessOutcome(completion, implicitUninstallation, !remove.empty()));
        case Ending::Error:
            return Apply(action.Install(), ErrorOutcome(completion));
        case Ending::Suspend:
            break;
    }
    return Apply(action.Install(), SuspendOutcome(completion));
}

// Reports success whatever happens to the tree, since the user's cancel is already the outcome; a
// missing directory and a failed removal are only logged.
ActionOutcome CompleteOnExitCancel(CustomAction& action)
{
    // Any group may name the tree; the first K_RMDIR of a group counts, a later group's wins.
    BWWString directory;
    // Example: a first group with K_RMDIR values A and B, then a second with C, gives A and then
    // C, so C is removed. An empty value in the later group also replaces A and leads to the
    // missing-directory error.
    for (const ParameterGroup& group : action.Groups())
    {
        for (const auto& [key, value] : group)
        {
            if (key == L"K_RMDIR")
            {
                directory = value;
                Log("dirToRemove = {}", value);
                // Leaves only the inner loop; the next group is still searched.
                break;
            }
        }
    }
    if (directory.empty())
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing directory to remove.");
    else if (const BWSTATUS removed = RemoveDirTreeIfExists(directory); removed != 0)
        LogError(0, "RemoveDirTreeIfExists failed with {}.", removed);
    Log("Setup cancelled successfully.");
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaCompleteOnExitSuccess(MsiHandle hInstall)
{
    // The lambda fixes the ending, because Run accepts a body that takes only the action.
    return bwica::CustomAction::Run(hInstall, bwica::kCaCompleteOnExitSuccess,
                                    [](bwica::CustomAction& action) { return bwica::CompleteOnExit(action, bwica::Ending::Success); });
}

BWICA_EXPORT CaCompleteOnExitCancel(MsiHandle hInstall)
{
    // CompleteOnExitCancel already has the signature of a body, so it is passed without a lambda.
    return bwica::CustomAction::Run(hInstall, bwica::kCaCompleteOnExitCancel, bwica::CompleteOnExitCancel);
}

BWICA_EXPORT CaCompleteOnExitError(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCompleteOnExitError,
                                    [](bwica::CustomAction& action) { return bwica::CompleteOnExit(action, bwica::Ending::Error); });
}

BWICA_EXPORT CaCompleteOnExitSuspend(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaCompleteOnExitSuspend,
                                    [](bwica::CustomAction& action) { return bwica::CompleteOnExit(action, bwica::Ending::Suspend); });
}
