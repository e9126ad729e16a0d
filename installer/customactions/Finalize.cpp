/*
 * Turns an action's own status code into the value returned to Windows Installer. Finalize guards
 * Decide against exceptions; Decide first merges the code into the shared status property, then
 * either leaves the skip marker or maps the code to an installer result. The property carries the
 * status from one immediate action to the next, so the merge comes before the mapping and its
 * failure fails the action. Whatever happens, the result leaves through WcaFinalize.
 */
#include "Finalize.h"

#include "installer/support/BWTextHelpers.h"
#include "EmptyFile.h"
#include "InstallerLog.h"
#include "Paths.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "standins/wcautil/WcaUtil.h"

#include <string>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Step 2: false when the stored code could not be read or written.
bool MergeIntoStatusProperty(MsiHandle install, uint32_t statusCode)
{
    BWWString storedText;
    const BWSTATUS read = GetProperty(install, kStatusCodeProperty, storedText);
    if (read != 0)
    {
        LogError(read, "GetProperty( BWICA_PROP_STATUS_CODE ) failed with {}.", read);
        return false;
    }
    uint32_t stored = 0;
    const BWSTATUS converted = brenwick::BWConvertStringToNumeric(storedText.c_str(), stored);
    if (converted != 0)
    {
        LogError(converted, "BWConvertStringToNumeric failed with {}", converted);
        return false;
    }
    // Writes only when the merge picks the new code and it differs from the stored one. If the
    // stored code wins, or both are equal, the property is already right.
    if (MergeResultCode(stored, statusCode) != statusCode || statusCode == stored)
        return true;
    const uint32_t written = SetProperty(install, kStatusCodeProperty, MsiText(std::to_string(statusCode)));
    if (written != 0)
    {
        LogError(HResultForm(written), "MsiSetProperty failed with {} to set property '{}'", BWSTATUS(written), kStatusCodeProperty);
        return false;
    }
    return true;
}

// The marker file is what records the skip, so without a folder or a created file the action fails
// instead of claiming a skip.
uint32_t SkipRemainingActions(const BWWString& tmpInstDir)
{
    if (tmpInstDir.empty())
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Parameter 'tmpInstDir' required to skip remaining actions.");
        return InstallerResult::Failure;
    }
    Log("Skipping remaining actions ...");
    const BWWString path = JoinPath(tmpInstDir, MsiText(kSkipMarkerFileName));
    const EmptyFileResult file = CreateEmptyFile(path);
    if (file.createError != 0)
    {
        LogError(HResultForm(file.createError), "CreateFileW '{}' failed with {}.", path, BWSTATUS(file.createError));
        return InstallerResult::Failure;
    }
    // The marker already exists at this point, so a failed close is logged and the skip still
    // counts.
    if (file.closeError != 0)
        LogError(HResultForm(file.closeError), "CloseHandle for '{}' failed with {}.", path, BWSTATUS(file.closeError));
    return InstallerResult::SkipRemainingActions;
}

// Both restart codes count as success here, because the restart is requested separately, through
// the run mode in the exit actions.
uint32_t InstallerResultOf(uint32_t statusCode)
{
    switch (statusCode)
    {
        case SetupResult::Success:
        case SetupResult::RestartToComplete:
        case SetupResult::RestartToContinue:
            return InstallerResult::Success;
        case SetupResult::Cancelled:
            return InstallerResult::UserExit;
        default:
            return InstallerResult::Failure;
    }
}

uint32_t Decide(MsiHandle install, bool deferred, uint32_t statusCode, bool skipRemainingActions, const BWWString& tmpInstDir)
{
    if (skipRemainingActions)
        Log("Finalize [ statusCode = {}, skipRemainingActions = true", statusCode);
    else
        Log("Finalize [ statusCode = {}", statusCode);

    // Stays Failure when the merge fails; in that case no skip marker is created either.
    uint32_t result = InstallerResult::Failure;
    // Deferred actions cannot reach the session's properties, so they bypass the merge, and their
    // code affects only the returned result.
    if (deferred || MergeIntoStatusProperty(install, statusCode))
        result = skipRemainingActions ? SkipRemainingActions(tmpInstDir) : InstallerResultOf(statusCode);
    Log("Finalize ]");
    return result;
}
} // namespace

uint32_t Finalize(MsiHandle install, bool deferred, uint32_t statusCode, bool skipRemainingActions, const BWWString& tmpInstDir)
{
    uint32_t result = InstallerResult::Failure;
    try
    {
        result = Decide(install, deferred, statusCode, skipRemainingActions, tmpInstDir);
    }
    catch (...)
    {
        // Finalize never throws; whatever failed here fails the action.
        result = InstallerResult::Failure;
    }
    // Outside the try block, so it runs exactly once, also after an exception.
    return WcaFinalize(result);
}
} // namespace bwica
