// CaExecuteTask: runs one task of the task runner for every enabled package, takes up the
// results of the task's run before a restart, and hands the reduced result to the frame.
#include "ActionExtraction.h"
#include "installer/support/BWTextHelpers.h"
#include "installer/support/BWWinFiles.h"
#include "Exports.h"
#include "Finalize.h"
#include "GroupPasses.h"
#include "InstallerLog.h"
#include "PackageBinaries.h"
#include "Parameters.h"
#include "Paths.h"
#include "Properties.h"
#include "RelativePaths.h"
#include "ResultCodes.h"
#include "TaskActionParameters.h"
#include "TaskProgress.h"
#include "TaskResultFiles.h"
#include "TaskResults.h"
#include "TaskRunner.h"

#include <windows.h>

#include <optional>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// The raw texts of K_HPTR and K_UTID are kept beside the two flags derived from them; code after
// ReadGeneralParameters uses the flags.
struct ExecutionParameters
{
    RunnerParameters runner;
    BWWString commonTmpInstDir; // K_CITD
    BWWString runnerPath; // K_FNXPATH: logged only
    BWWString installFolder; // K_INSTDIR
    BWWString progressText; // K_TPT
    BWWString previousResults; // K_HPTR
    BWWString useTempInstDir; // K_UTID
    bool handlePreviousResults = false;
    bool useExtractionFolder = false;
};

// One enabled package's run; its result file is its own, absent when it names none.
struct PackageRun
{
    BWWString configurationPath;
    BWWString targetFolder;
    std::optional<BWWString> resultFile;
};

// Read fills the registered fields, so the path conversions and the flags have to follow it.
// Missing values are not reported here; CheckGeneralParameters does that.
void ReadGeneralParameters(const std::vector<ParameterGroup>& groups, ExecutionParameters& parameters)
{
    RunnerParameters& runner = parameters.runner;
    bool previousGiven = false;
    bool tempGiven = false;
    ParameterReader reader;
    RunnerKeys(reader, runner)
        .Key("K_CITD", "commonTmpInstDir", parameters.commonTmpInstDir)
        .Key("K_FNXPATH", "bwfenrixFilePath", parameters.runnerPath)
        .Key("K_FNXSHA256", "bwfenrixSha256", runner.sha256)
        .Key("K_HPTR", "handlePreviousTaskResultsValue", parameters.previousResults, &previousGiven)
        .Key("K_INSTDIR", "instDir", parameters.installFolder)
        .Key("K_TPT", "taskProgresstext", parameters.progressText)
        .Key("K_UTID", "useTempInstDirValue", parameters.useTempInstDir, &tempGiven)
        .Read(groups);
    parameters.commonTmpInstDir = BackslashPath(parameters.commonTmpInstDir);
    parameters.installFolder = BackslashPath(parameters.installFolder);
    // The two switches treat unexpected values differently. K_HPTR counts as on for a given value
    // other than "0", so "2" turns it on, while K_UTID is on only for exactly "1", so "2" leaves
    // it off.
    parameters.handlePreviousResults = previousGiven && parameters.previousResults != MsiText("0");
    parameters.useExtractionFolder = tempGiven && parameters.useTempInstDir == MsiText("1");
    Log("handlePreviousTaskResults = {}", TrueFalse(parameters.handlePreviousResults));
    Log("useTempInstDir = {}", TrueFalse(parameters.useExtractionFolder));
}

bool CheckGeneralParameters(ExecutionParameters& parameters)
{
    RunnerParameters& runner = parameters.runner;
    // The common temporary directory is needed in every case, because the skip marker is looked up
    // there and the result files lie below it.
    if (!Present(parameters.commonTmpInstDir, "Missing common temporary installer directory.") ||
        !CheckRunnerParameters(runner))
        return false;
    // The installation directory is the base of the target folders only when the extraction folder
    // is not used, so it may be missing otherwise.
    if (!parameters.useExtractionFolder && !Present(parameters.installFolder, "Missing main installation directory."))
        return false;
    return true;
}

// In an immediate action: the setup's result so far decides whether this task still runs.
std::optional<ActionOutcome> CheckStatusCode(CustomAction& action, uint32_t& statusCode)
{
    BWWString text;
    if (const BWSTATUS read = GetProperty(action.Install(), kStatusCodeProperty, text); read != 0)
    {
        LogError(read, "GetProperty( BWICA_PROP_STATUS_CODE ) failed with {}.", read);
        return Finish(SetupResult::Error);
    }
    if (const BWSTATUS converted = brenwick::BWConvertStringToNumeric(text.c_str(), statusCode); converted != 0)
    {
        const BWSTATUS form = HResultForm(converted);
        LogError(form, "BWConvertStringToNumeric failed with {}", form);
        return Finish(SetupResult::Error);
    }
    // This is a comparison by number, so it depends on the order of the SetupResult values: codes
    // up to RestartToContinue let the task run, higher ones skip it. The skip itself is reported
    // as Success.
    if (statusCode > SetupResult::RestartToContinue)
    {
        Log("Previous tasks completed with {}. We didn't expect to be called for the current task, so we skip it.", statusCode);
        return Finish(SetupResult::Success);
    }
    if (statusCode != SetupResult::Success)
        Log("Previous tasks completed with a reboot requirement (result code {}). The current task continues.", statusCode);
    return std::nullopt;
}

// True when an earlier action asked to skip the rest of the setup; nullopt-free failure is
// reported through failed.
bool SkipMarkerFound(const BWWString& commonTmpInstDir, bool& failed)
{
    // A false return has two meanings, no marker or a failed lookup, so the caller must test this
    // flag before it goes on.
    failed = false;
    const BWWString marker = JoinPath(commonTmpInstDir, MsiText(kSkipMarkerFileName));
    DWORD attributes = 0;
    const BWSTATUS looked = brenwick::BWWinGetFileOrDirAttributes(marker.c_str(), attributes);
    // Only the existence counts; the attributes are not looked at.
    if (looked == 0)
        return true;
    // A missing file or a missing folder is the normal case and means that there is no marker. Any
    // other error leaves the question open, so it is reported as a failure instead of running the
    // task.
    if (looked != ERROR_FILE_NOT_FOUND && looked != ERROR_PATH_NOT_FOUND)
    {
        const BWSTATUS form = HResultForm(looked);
        LogError(form, "BWWinGetFileOrDirAttributes '{}' failed with {}.", marker, form);
        failed = true;
    }
    return false;
}

// Works in phases: conditions that end the action early, parameters, extraction, collecting the
// runs, results from before a restart, the runs themselves and the reduction of their codes. Until
// Extract has succeeded, each way out is a plain Finish. After that, errors leave through
// extraction.Fail(), and the other ways out call Remove() before Finish.
ActionOutcome ExecuteTaskAction(CustomAction& action)
{
    if (action.IsDeferred())
        Log("Custom action is deferred.");
    uint32_t statusCode = 0;
    // Windows Installer gives deferred actions no access to ordinary session properties, so the
    // status code is read only in an immediate action. Deferred, statusCode keeps its initial 0.
    if (!action.IsDeferred())
    {
        if (const std::optional<ActionOutcome> stop = CheckStatusCode(action, statusCode))
            return *stop;
    }

    ExecutionParameters parameters;
    ReadGeneralParameters(action.Groups(), parameters);
    if (!CheckGeneralParameters(parameters))
        return Finish(SetupResult::Error);
    const RunnerParameters& runner = parameters.runner;
    // Deferred, the runner comes from the package file on disk and runs with the installer's
    // rights: it must be the package's own, as the digest from the package's tables says.
    if (action.IsDeferred() && runner.sha256.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing digest of the BW-Fenrix executable.");
        return Finish(SetupResult::Error);
    }

    bool markerFailed = false;
    // The marker is looked up before progress is announced and files are extracted, so a skipped
    // action has nothing to remove.
    if (SkipMarkerFound(parameters.commonTmpInstDir, markerFailed))
    {
        Log("File found that signalizes to skip the action. So it is skipped.");
        return Finish(SetupResult::Success);
    }
    if (markerFailed)
        return Finish(SetupResult::Error);

    // An empty progress text turns off both the announcement here and the step after each package
    // run.
    const bool showProgress = !parameters.progressText.empty();
    if (showProgress)
        StartProgressOutputForTask(action.Install(), runner.task, parameters.progressText);

    BWWString enabledList;
    ParameterReader().Key("K_ENPCKS", "enabledPackagesStr", enabledList).Read(action.Groups());
    // An empty list is an error and is not taken as "no package enabled".
    if (!Present(enabledList, "Missing list with enabled packages."))
        return Finish(SetupResult::Error);
    const std::vector<BWWString> enabled = SplitEnabledPackages(enabledList);

    BinaryList binaries;
    // Passing the enabled list makes the binary pass drop the configuration files of disabled
    // packages, so they are not extracted.
    if (!CollectBinaries(action.Groups(), runner, enabled, binaries))
        return Finish(SetupResult::Error);

    ActionExtraction extraction(action);
    if (!extraction.Extract(runner.msiPath, binaries))
        return Finish(SetupResult::Error);
    const BWWString& extractionFolder = extraction.Folder();
    const BWWString runnerPath = JoinPath(extractionFolder, runner.fileName);
    // The digest is compared with the extracted copy at the path that ExecuteTask later starts, so
    // this has to stay between Extract and the first run. In a deferred action an empty digest has
    // already ended the action above.
    if (!runner.sha256.empty() && !FileHasDigest(runnerPath, runner.sha256))
        return extraction.Fail();

    std::vector<PackageRun> runs;
    // All groups are read and checked before the first task starts, so an invalid group ends the
    // action while no package has been touched by this task.
    for (const ParameterGroup& group : action.Groups())
    {
        PackageGroup package;
        // The third argument makes K_RESNAME mandatory when previous results are handled. The code
        // below relies on that when it dereferences resultFile without a test.
        const PackageGroupRead read = ReadPackageGroup(group, true, parameters.handlePreviousResults, package);
        if (read == PackageGroupRead::OtherKind)
            continue;
        if (read == PackageGroupRead::Invalid)
            return extraction.Fail();

        // With K_UTID "1", a temporary path p1, a package path app and a configuration c.xml, the
        // configuration is p1\app\c.xml below the extraction folder. Otherwise it is app\c.xml
        // below the installation directory.
        const BWWString base =
            parameters.useExtractionFolder ? JoinPath(extractionFolder, package.temporaryPath) : parameters.installFolder;
        const BWWString targetFolder = JoinPath(base, package.packagePath);
        const BWWString configurationPath = JoinPath(targetFolder, package.configurationName);
        // The filter comes after the group has been checked, so a disabled package's group must be
        // valid too.
        if (!IsEnabledPackage(enabled, package.selectionProperty))
        {
            Log("Ignoring package with configuration '{}'.", configurationPath);
            continue;
        }
        PackageRun run{configurationPath, targetFolder, std::nullopt};
        // The result file lies below the common temporary directory whatever K_UTID says. For the
        // temporary path p1 and the name r.xml it is p1\r.xml there.
        if (!package.resultName.empty())
            run.resultFile = JoinPath(JoinPath(parameters.commonTmpInstDir, package.temporaryPath), package.resultName);
        runs.push_back(run);
    }

    uint32_t previousResult = SetupResult::Success;
    if (parameters.handlePreviousResults)
    {
        std::vector<BWWString> resultFiles;
        // The list holds enabled packages only, since runs has no others.
        for (const PackageRun& run : runs)
            resultFiles.push_back(*run.resultFile);
        if (const BWSTATUS processed = ProcessLastTaskResultList(resultFiles, previousResult); processed != 0)
        {
            LogError(processed, "ProcessLastTaskResultList failed with {}.", processed);
            return extraction.Fail();
        }
        if (previousResult > SetupResult::RestartToContinue)
        {
            // The run before the restart failed: that failure stays the task's result.
            Log("Previous task completed with {}. We didn't expect to be called for the current task, so we skip it.",
                previousResult);
            extraction.Remove();
            return Finish(previousResult);
        }
        if (previousResult != SetupResult::Success)
            Log("Previous task completed with a reboot requirement (result code {}). The current task continues.", previousResult);
    }

    std::vector<uint32_t> codes;
    for (const PackageRun& run : runs)
    {
        // A failing code does not end the loop: the remaining packages still run, and the codes
        // are judged together afterwards.
        const uint32_t code = ExecuteTask(runnerPath, run.configurationPath, runner.task, runner.logFile, run.targetFolder, run.resultFile);
        codes.push_back(code);
        if (parameters.handlePreviousResults)
        {
            // Only code 0 leads to a restore. Any other code is logged and the loop goes on,
            // whereas a failed restore ends the action at once.
            if (code != 0)
            {
                Log("Possible backup of result file '{}' will be ignored, because the current task result for the "
                    "corresponding package is {}.",
                    *run.resultFile, code);
            }
            else if (const BWSTATUS restored = RestoreLastTaskResultFile(*run.resultFile); restored != 0)
            {
                LogError(restored, "RestoreLastTaskResultFile('{}') failed with {}.", *run.resultFile, restored);
                return extraction.Fail();
            }
        }
        if (showProgress)
        {
            // A failed progress step is logged and does not change the result of the run.
            if (const BWSTATUS increased = IncreaseProgressOutputForTask(action.Install()); increased != 0)
                LogError(increased, "IncreaseProgressOutputForTask failed with {}.", increased);
        }
    }

    // If no package was enabled, the loop did nothing and an empty list is reduced here.
    const uint32_t reduced = ProcessTaskResultList(codes);
    Log("ProcessTaskResultList returned result {}.", reduced);
    extraction.Remove();

    switch (reduced)
    {
        case SetupResult::Success:
            Log("Task was successful for all packages, so the installation is continued.");
            // A restart requirement from before must not get lost when this task itself succeeds.
            // The code of earlier tasks wins, then the one from the run before the restart:
            // Success and RestartToContinue give RestartToContinue. Higher values cannot arrive
            // here, because both were tested above.
            return Finish(statusCode != SetupResult::Success ? statusCode : previousResult);
        case SetupResult::RestartToContinue:
            Log("Task succeeded for all packages, but reboot is required to continue.");
            return Finish(SetupResult::RestartToContinue);
        case SetupResult::RestartToComplete:
            Log("Task succeeded for all packages but reboot is required to complete.");
            return Finish(SetupResult::RestartToComplete);
        // Whatever other code the reduction gives becomes Error, so the exact value is found only
        // in the log. A failure from before the restart is handed on unchanged instead.
        default:
            Log("Task failed for one of the packages, so we request to abort setup.");
            return Finish(SetupResult::Error);
    }
}
} // namespace
} // namespace bwica

// Entry point for Windows Installer. ExecuteTaskAction lies in an unnamed namespace and is reached
// from outside only through this export.
BWICA_EXPORT CaExecuteTask(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaExecuteTask, bwica::ExecuteTaskAction);
}
