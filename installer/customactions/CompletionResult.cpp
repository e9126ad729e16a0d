/*
 * Works out the code a setup ends with. The numeric status kept in a session property is merged
 * with the code drawn from the result files of the enabled packages, and the merged value passes
 * through AdjustCompletion together with the state of the skip marker. GetCompletionResult drives
 * this and calls CollectLastTaskResultFiles before ProcessLastTaskResultList, which works on the
 * collected paths. Without a common temporary installer directory the result files are left out
 * and the status is merged with 0.
 */
#include "CompletionResult.h"

#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinFiles.h"
#include "CompletionOutcome.h"
#include "Finalize.h"
#include "GroupPasses.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Paths.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "TaskResultFiles.h"

#include <windows.h>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
// The list is gathered in a local vector and moved out at the very end, so after an error the
// caller finds resultFiles empty, not half filled.
BWSTATUS CollectLastTaskResultFiles(const std::vector<ParameterGroup>& groups, const BWWString& commonDir,
                                    std::vector<BWWString>& resultFiles)
{
    resultFiles.clear();
    BWWString enabledList;
    ParameterReader().Key("K_ENPCKS", "enabledPackagesStr", enabledList).Read(groups);
    if (enabledList.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing list with enabled packages.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    const std::vector<BWWString> enabled = SplitEnabledPackages(enabledList);
    std::vector<BWWString> files;
    for (const ParameterGroup& group : groups)
    {
        BWWString relativePath, resultName, condition;
        // Groups for which this returns false are passed over, so parameter groups of other kinds
        // may stand in the same list.
        if (!ReadGroupOfKind(group, {{"K_PCK_TMPRPATH", "pckTmpRelPath", &relativePath},
                                     {"K_PCKCOND", "pckCondition", &condition},
                                     {"K_RESNAME", "resultFileName", &resultName}}))
            continue;
        // The first gap in the order path, result name, condition is reported. One incomplete
        // group ends the whole collection, even when its package might be disabled.
        const char* missing = relativePath.empty() ? "Missing temporary, relative package path."
                              : resultName.empty() ? "Missing name of setup result file."
                              : condition.empty()
                                  ? "Missing name of the property that contains information whether the package is enabled or disabled."
                                  : nullptr;
        if (missing != nullptr)
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, missing);
            return brenwick::BWSTATUS_MISSING_ARGUMENT;
        }
        const BWWString path = JoinPath(JoinPath(commonDir, relativePath), resultName);
        if (IsEnabledPackage(enabled, condition))
            files.push_back(path);
        else
            Log("Ignoring package with result '{}'.", path);
    }
    resultFiles = std::move(files);
    return brenwick::BWSTATUS_SUCCESS;
}

uint32_t GetCompletionResult(MsiHandle install, const std::vector<ParameterGroup>& groups, bool implicitUninstallation)
{
    BWWString statusText;
    if (const BWSTATUS status = GetProperty(install, kStatusCodeProperty, statusText); status != 0)
    {
        LogError(status, "GetProperty( BWICA_PROP_STATUS_CODE ) failed with {}.", status);
        return SetupResult::Error;
    }
    uint32_t status = 0;
    if (const BWSTATUS converted = brenwick::BWConvertStringToNumeric(statusText.c_str(), status); converted != 0)
    {
        LogError(converted, "BWConvertStringToNumeric failed with {}", converted);
        return SetupResult::Error;
    }
    Log("GetCompletionResult: Status code: {}", status);

    BWWString commonDir, ignored;
    ParameterReader()
        .Key("K_CITD", "commonTmpInstDir", commonDir)
        .Key("K_IID", nullptr, ignored)
        .Key("K_UI", nullptr, ignored)
        .Read(groups);
    // Stays 0 when there is no common directory, and MergeResultCode then sees nothing but the
    // status from the property.
    uint32_t resultFilesCode = 0;
    if (commonDir.empty())
    {
        Log("No common temporary installer directory.");
    }
    else
    {
        std::vector<BWWString> resultFiles;
        if (CollectLastTaskResultFiles(groups, commonDir, resultFiles) != 0)
            return SetupResult::Error;
        if (const BWSTATUS processed = ProcessLastTaskResultList(resultFiles, resultFilesCode); processed != 0)
        {
            LogError(processed, "ProcessLastTaskResultList failed with {}.", processed);
            return SetupResult::Error;
        }
        Log("GetCompletionResult: Result files status code: {}", resultFilesCode);
    }
    const uint32_t merged = MergeResultCode(status, resultFilesCode);

    // Absent also stands for "not looked up": an implicit uninstallation or an empty commonDir
    // never touches the file system here.
    SkipMarker marker = SkipMarker::Absent;
    BWSTATUS markerError = 0;
    const BWWString markerPath = JoinPath(commonDir, MsiText(kSkipMarkerFileName));
    if (!implicitUninstallation && !commonDir.empty())
    {
        DWORD attributes = 0;
        markerError = brenwick::BWWinGetFileOrDirAttributes(markerPath.c_str(), attributes);
        // Only the two not-found errors prove that the marker is missing. Any other error, such as
        // ERROR_ACCESS_DENIED (5), leaves the question open and must not pass for Absent.
        marker = markerError == 0                                                             ? SkipMarker::Present
                 : markerError == ERROR_FILE_NOT_FOUND || markerError == ERROR_PATH_NOT_FOUND ? SkipMarker::Absent
                                                                                              : SkipMarker::CannotBeTested;
    }
    std::string line;
    const uint32_t completion = AdjustCompletion(merged, implicitUninstallation, !commonDir.empty(), marker, line);
    // The conditions exclude each other, so at most one error line is written for the adjustment.
    if (marker == SkipMarker::CannotBeTested && !implicitUninstallation && !commonDir.empty())
        LogError(HResultForm(markerError), "BWWinGetFileOrDirAttributes '{}' failed with {}.", markerPath, markerError);
    else if (!line.empty())
        LogError(brenwick::BWSTATUS_FAILED, "{}", line);
    return completion;
}
} // namespace bwica
