// CaValidateInstallPath: the task runner judges the installation folder for every enabled
// package; the verdict goes to WIXUI_INSTALLDIR_VALID for the package's dialogs.
#include "ActionExtraction.h"
#include "Exports.h"
#include "GroupPasses.h"
#include "InstallerLog.h"
#include "PackageBinaries.h"
#include "Parameters.h"
#include "Paths.h"
#include "Properties.h"
#include "RelativePaths.h"
#include "ResultCodes.h"
#include "TaskActionParameters.h"
#include "TaskResults.h"
#include "TaskRunner.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// The one nonzero result that does not stop setup: it turns the property to "0" and still ends the
// action with Success.
constexpr uint32_t kInstallPathInvalid = 21;

// One task still to be run. Runs are collected before the first one starts, so an invalid package
// group ends the action before any task has been executed.
struct ValidatedPackageRun
{
    BWWString configurationPath;
    BWWString targetFolder;
};

// Parameters are checked before anything is extracted, so those failures leave no folder to clean
// up. Once extraction has succeeded, a bad group leaves through extraction.Fail(), and the normal
// path calls extraction.Remove() itself.
ActionOutcome ValidateInstallPath(CustomAction& action)
{
    BWWString installFolder;
    if (const BWSTATUS read = GetProperty(action.Install(), "INSTDIR", installFolder); read != 0)
    {
        LogError(read, "GetProperty( INSTDIR ) failed with {}.", read);
        return Finish(SetupResult::Error);
    }
    // Converted before the emptiness check and before package paths are joined to it.
    installFolder = BackslashPath(installFolder);

    RunnerParameters runner;
    ParameterReader reader;
    RunnerKeys(reader, runner).Read(action.Groups());
    if (!CheckRunnerParameters(runner) || !Present(installFolder, "Missing main installation directory."))
        return Finish(SetupResult::Error);

    BWWString enabledList;
    ParameterReader().Key("K_ENPCKS", "enabledPackagesStr", enabledList).Read(action.Groups());
    if (!Present(enabledList, "Missing list with enabled packages."))
        return Finish(SetupResult::Error);
    const std::vector<BWWString> enabled = SplitEnabledPackages(enabledList);

    BinaryList binaries;
    if (!CollectBinaries(action.Groups(), runner, std::nullopt, binaries))
        return Finish(SetupResult::Error);

    ActionExtraction extraction(action);
    if (!extraction.Extract(runner.msiPath, binaries))
        return Finish(SetupResult::Error);
    const BWWString& extractionFolder = extraction.Folder();

    const BWWString runnerPath = JoinPath(extractionFolder, runner.fileName);
    std::vector<ValidatedPackageRun> runs;
    for (const ParameterGroup& group : action.Groups())
    {
        PackageGroup package;
        const PackageGroupRead read = ReadPackageGroup(group, false, false, package);
        // The group describes something else, so it is passed over. An invalid package group, in
        // contrast, ends the action, even if that package is not enabled.
        if (read == PackageGroupRead::OtherKind)
            continue;
        if (read == PackageGroupRead::Invalid)
            return extraction.Fail();

        // For the extraction folder E, temporary path t, package path p and configuration c, the
        // parts are joined as E, t, p, c. The target folder below joins only the installation
        // folder and p.
        const BWWString configurationPath =
            JoinPath(JoinPath(JoinPath(extractionFolder, package.temporaryPath), package.packagePath), package.configurationName);
        if (IsEnabledPackage(enabled, package.selectionProperty))
            runs.push_back(ValidatedPackageRun{configurationPath, JoinPath(installFolder, package.packagePath)});
        else
            Log("Ignoring package with configuration '{}'.", configurationPath);
    }

    std::vector<uint32_t> results;
    // A failing task does not end the loop: every enabled package is judged, and the codes are
    // reduced to one afterwards.
    for (const ValidatedPackageRun& run : runs)
        results.push_back(ExecuteTask(runnerPath, run.configurationPath, runner.task, runner.logFile, run.targetFolder, std::nullopt));
    const uint32_t reduced = ProcessTaskResultList(results);
    Log("ProcessTaskResultList returned result {}.", reduced);

    // Must wait for the last task, because the runner and its configurations lie in this folder.
    extraction.Remove();

    // Only kInstallPathInvalid gives "0". Other failures give "1" and are reported through the
    // action's own result below.
    const uint32_t set = SetProperty(action.Install(), "WIXUI_INSTALLDIR_VALID", MsiText(reduced == kInstallPathInvalid ? "0" : "1"));
    if (set != 0)
    {
        LogError(HResultForm(set), "MsiSetProperty failed with {} to set property WIXUI_INSTALLDIR_VALID", BWSTATUS(set));
        return Finish(SetupResult::Error);
    }
    if (reduced == SetupResult::Success || reduced == kInstallPathInvalid)
    {
        Log("Task was successful executed for all packages, so the installation is continued.");
        return Finish(SetupResult::Success);
    }
    Log("Task failed for one of the packages, so we request to abort setup.");
    return Finish(reduced);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaValidateInstallPath(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaValidateInstallPath, bwica::ValidateInstallPath);
}
