/*
 * Turns the exit codes that a task's packages left in their result files into one setup code, and
 * keeps a copy of each result that asked for a restart. ProcessLastTaskResultList checks a path
 * with LookAt, reads it with LoadResult and gives the collected codes to ProcessTaskResultList.
 * RestoreLastTaskResultFile copies the other way, from backup to result file. Both take the
 * backup's name from ResultBackupPath, so they agree on it, and both stop at the first failure.
 */
#include "TaskResultFiles.h"

#include "installer/support/BWWinFiles.h"
#include "InstallerLog.h"
#include "ResultCodes.h"
#include "TaskResults.h"

#include <windows.h>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Win32 error 2, ERROR_FILE_NOT_FOUND, as an HRESULT: 0x8007 marks a Win32 error and 0x0002 is its
// number.
constexpr BWSTATUS kFileNotFoundHResult{0x80070002};

// 0 and whether a file stands at path, or the logged failure (a folder in its place is one).
BWSTATUS LookAt(const BWWString& path, const char* folderMessage, bool& exists)
{
    exists = false;
    DWORD attributes = 0;
    const BWSTATUS status = brenwick::BWWinGetFileOrDirAttributes(path.c_str(), attributes);
    // A missing file is a normal answer, not a failure, so callers have to test exists as well as
    // the status.
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND)
        return 0;
    if (status != 0)
    {
        const BWSTATUS form = HResultForm(status);
        LogError(form, "BWWinFileOrDirExists failed with {}.", form);
        return form;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        LogError(kFileNotFoundHResult, folderMessage, path);
        return kFileNotFoundHResult;
    }
    exists = true;
    return 0;
}

BWSTATUS CopyOver(const BWWString& source, const BWWString& target)
{
    const BWSTATUS copied = brenwick::BWWinCopyFile(source.c_str(), target.c_str());
    if (copied != 0)
    {
        const BWSTATUS form = HResultForm(copied);
        LogError(form, "BWWinCopyFile('{}' -> '{}') failed with {}.", source, target, form);
        return form;
    }
    return 0;
}
} // namespace

BWWString ResultBackupPath(const BWWString& resultFile)
{
    return resultFile + L".bak";
}

BWSTATUS ProcessLastTaskResultList(const std::vector<BWWString>& resultFiles, uint32_t& code)
{
    code = SetupResult::Error;
    std::vector<uint32_t> codes;
    uint32_t package = 0;
    for (const BWWString& resultFile : resultFiles)
    {
        // Counted before the existence test, so the logged number is the position in resultFiles:
        // if the first file is missing, the second is still package 2.
        ++package;
        bool exists = false;
        if (const BWSTATUS looked = LookAt(resultFile, "Directory '{}' found, but result file expected.", exists); looked != 0)
            return looked;
        if (!exists)
        {
            Log("Result file '{}' doesn't exist.", resultFile);
            continue;
        }

        Log("Result file '{}' found.", resultFile);
        uint32_t previous = 0;
        if (const BWSTATUS loaded = LoadResult(previous, resultFile); loaded != 0)
        {
            const BWSTATUS form = HResultForm(loaded);
            LogError(form, "LoadResult failed with {}.", form);
            return form;
        }
        if (previous == 0)
            Log("BW-Fenrix returned with success for last task for package {}.", package);
        else if (previous == 3 || previous == 4)
            LogError(brenwick::BWSTATUS_FAILED,
                     "BW-Fenrix failed for last task for package {}. Please refer to the corresponding log file for further "
                     "information.",
                     package);
        else
            Log("BW-Fenrix returned with exit code {} for last task for package {}.", previous, package);
        // Codes 3 and 4 are collected like the others instead of ending the loop, so later files
        // still get their backup. ProcessTaskResultList then turns them into Error: {0, 4} gives
        // 3.
        codes.push_back(previous);

        // A backup that cannot be written ends the function with code still at Error, even if the
        // results themselves were readable.
        if (previous == SetupResult::RestartToComplete || previous == SetupResult::RestartToContinue)
        {
            const BWWString backup = ResultBackupPath(resultFile);
            if (const BWSTATUS copied = CopyOver(resultFile, backup); copied != 0)
                return copied;
            Log("Result backup file '{}' created.", backup);
        }
    }
    code = ProcessTaskResultList(codes);
    Log("ProcessTaskResultList returned result {}.", code);
    return 0;
}

BWSTATUS RestoreLastTaskResultFile(const BWWString& resultFile)
{
    const BWWString backup = ResultBackupPath(resultFile);
    bool exists = false;
    if (const BWSTATUS looked = LookAt(backup, "Directory '{}' found, but backup file expected.", exists); looked != 0)
        return looked;
    // Without a backup there is nothing to put back; the result file is left as it is and the call
    // succeeds.
    if (!exists)
    {
        Log("Backup file '{}' doesn't exist.", backup);
        return 0;
    }
    Log("Backup file '{}' found.", backup);
    if (const BWSTATUS copied = CopyOver(backup, resultFile); copied != 0)
        return copied;
    Log("Result file '{}' restored from backup.", resultFile);
    return 0;
}
} // namespace bwica
