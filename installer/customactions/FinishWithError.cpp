// Ends a failed setup in front of the user: the running status made an error code, taking in the
// completion kept by the error exit action and the last task results, then the error dialog.
#include "installer/support/BWTextHelpers.h"
#include "CompletionResult.h"
#include "Exports.h"
#include "Finalize.h"
#include "ImplicitUninstallation.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "TaskResultFiles.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// The status with the kept completion and the task results merged in; false after a logged failure.
bool CollectErrorStatus(CustomAction& action, uint32_t& status)
{
    // Both values are checked before anything is read or deleted, so a missing one leaves the kept
    // completion in place.
    BWWString commonDir, installerId;
    ParameterReader().Key("K_CITD", "commonTmpInstDir", commonDir).Key("K_IID", "installerID", installerId).Read(action.Groups());
    if (commonDir.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing common temporary installer directory.");
        return false;
    }
    if (installerId.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing installer ID.");
        return false;
    }
    bool stored = false;
    uint32_t storedCode = 0;
    // Reads the subkey to which CompleteOnExit saves after a failed run that was not an implicit
    // uninstallation.
    if (const BWSTATUS read = ReadResult(installerId, kInstOrExplicitUninstSubKey, stored, storedCode); read != 0)
    {
        LogError(read, "ReadResult failed with {}.", read);
        return false;
    }
    // The kept completion is used once: deleted after it has been read, so that it cannot count in
    // a later run. A failed delete is logged and the value read is still used.
    if (const BWSTATUS deleted = DeleteResult(installerId); deleted != 0)
        LogError(deleted, "DeleteResult failed with {}.", deleted);
    // Without a kept completion storedCode is just its initial 0 and must not take part in the
    // merge.
    if (stored)
        status = MergeResultCode(status, storedCode);

    std::vector<BWWString> resultFiles;
    // Failing to find the result files ends the collection, whereas failing to process them below
    // only counts as an error result.
    if (CollectLastTaskResultFiles(action.Groups(), commonDir, resultFiles) != 0)
        return false;
    uint32_t resultFilesCode = SetupResult::Error;
    if (const BWSTATUS processed = ProcessLastTaskResultList(resultFiles, resultFilesCode); processed != 0)
    {
        LogError(processed, "ProcessLastTaskResultList failed with {}.", processed);
        // Set again because the failed call may have changed the variable.
        resultFilesCode = SetupResult::Error;
    }
    status = MergeResultCode(status, resultFilesCode);
    return true;
}

// Starts from the status property, merges in what CollectErrorStatus finds, writes it back and
// then shows the dialog. A failure before the dialog ends the action without showing it.
ActionOutcome FinishWithError(CustomAction& action)
{
    BWWString statusText;
    if (const BWSTATUS read = GetProperty(action.Install(), kStatusCodeProperty, statusText); read != 0)
    {
        LogError(read, "GetProperty( BWICA_PROP_STATUS_CODE ) failed with {}.", read);
        return Finish(SetupResult::Error);
    }
    uint32_t status = 0;
    if (const BWSTATUS converted = brenwick::BWConvertStringToNumeric(statusText.c_str(), status); converted != 0)
    {
        LogError(converted, "BWConvertStringToNumeric failed with {}", converted);
        return Finish(SetupResult::Error);
    }
    Log("Status code: {}", status);
    // Remembered so that the property is written only when the status really changes.
    const uint32_t initialStatus = status;

    // Without parameters there is nothing to collect: the property stays as it is and only the
    // dialog is opened.
    if (!action.Groups().empty())
    {
        if (!CollectErrorStatus(action, status))
            return Finish(SetupResult::Error);
        // This action runs for a failed setup, so a status still at success after both merges
        // would report the wrong thing. Example: property 0, no kept completion and task results
        // of 0 end as SetupResult::Error.
        if (status == SetupResult::Success)
        {
            Log("The installation failed, but the completion result is still success. Setting common error status.");
            status = SetupResult::Error;
        }
        if (status != initialStatus)
        {
            const BWWString text = brenwick::BWFormat(L"{}", status);
            // Must happen before the dialog opens, so that the session already holds the final
            // status while it is shown.
            if (const uint32_t set = SetProperty(action.Install(), kStatusCodeProperty, text); set != 0)
            {
                LogError(HResultForm(set), "MsiSetProperty failed with {} to set property '{}'", BWSTATUS(set),
                         kStatusCodeProperty);
                return Finish(SetupResult::Error);
            }
        }
    }

    const uint32_t dialog = MsiApi::Current().DoAction(action.Install(), MsiText("BWIFinishWithErrorDlg").c_str());
    // The dialog is expected to end with the user-exit code; any other return, even success, is
    // treated as a failure to show it.
    if (dialog != msi::kInstallUserExit)
    {
        LogError(HResultForm(dialog), "MsiDoActionW failed with {} to open BWIFinishWithErrorDlg dialog.", BWSTATUS(dialog));
        return Finish(SetupResult::Error);
    }
    Log("Completed successfully.");
    // Success refers to this action alone; the setup's error remains in the status property, into
    // which Finalize merges this code.
    return Finish(SetupResult::Success);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaFinishWithError(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaFinishWithError, bwica::FinishWithError);
}
