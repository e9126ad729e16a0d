// CaSelectPackagesToInstall: one selection task per package; a package whose task succeeds
// is enabled, and the enabled ones are published for the actions that follow.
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

#include <windows.h>
#include <msiquery.h>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Logs a failed property write with the installer's error and the error's HRESULT form.
void LogSetPropertyFailure(uint32_t error, const char* pattern)
{
    // The line's error code is the HRESULT form, while the text shows the installer's own number.
    LogError(HResultForm(error), pattern, BWSTATUS(error));
}

// Expects one of the two restart codes, since anything but RestartToContinue is handled as
// RestartToComplete. "Continue" asks Windows Installer for a reboot now and "complete" for one at
// the end. The code is passed on only if the mode could be set, otherwise the action ends with
// Error.
ActionOutcome FinishForRestart(MsiHandle install, uint32_t code)
{
    const bool toContinue = code == SetupResult::RestartToContinue;
    LogError(brenwick::BWSTATUS_FAILED, toContinue
                                            ? "Unexpected result: Task succeeded for all packages, but reboot is required to continue."
                                            : "Unexpected result: Task succeeded for all packages, but reboot is required to complete.");
    const uint32_t set = MsiApi::Current().SetMode(install, toContinue ? msi::kRunModeRebootNow : msi::kRunModeRebootAtEnd, true);
    if (set != msi::kSuccess)
    {
        const BWSTATUS form = HResultForm(set);
        LogError(form, toContinue ? "MsiSetMode failed with {} to set mode MSIRUNMODE_REBOOTNOW" : "MsiSetMode failed with {} to set mode MSIRUNMODE_REBOOTATEND",
                 form);
        return Finish(SetupResult::Error);
    }
    Log(toContinue ? "MSIRUNMODE_REBOOTNOW was set successfully." : "MSIRUNMODE_REBOOTATEND was set successfully.");
    return Finish(code);
}

// Runs one task per package group and records the packages whose task returned 0. Both summary
// properties are written before the results are judged, so they are set even when a task failed
// and the action then ends with that failure. Between extraction and Remove(), errors leave
// through extraction.Fail(), later ones through Finish.
ActionOutcome SelectPackagesToInstall(CustomAction& action)
{
    RunnerParameters runner;
    ParameterReader reader;
    RunnerKeys(reader, runner).Read(action.Groups());
    if (!CheckRunnerParameters(runner))
        return Finish(SetupResult::Error);

    BinaryList binaries;
    if (!CollectBinaries(action.Groups(), runner, std::nullopt, binaries))
        return Finish(SetupResult::Error);

    ActionExtraction extraction(action);
    if (!extraction.Extract(runner.msiPath, binaries))
        return Finish(SetupResult::Error);
    const BWWString& extractionFolder = extraction.Folder();

    const BWWString runnerPath = JoinPath(extractionFolder, runner.fileName);
    // The value is itself a key with its text, under the key that the installation path check
    // reads. Packages P1 and P3 enabled out of three give "K_ENPCKS=P1,P3", and none enabled
    // leaves "K_ENPCKS=".
    BWWString enabledPackages = MsiText("K_ENPCKS=");
    uint32_t enabledCount = 0;
    std::vector<uint32_t> results;
    for (const ParameterGroup& group : action.Groups())
    {
        BWWString configuration;
        BWWString selectionProperty;
        // Groups with a foreign key, such as those for binaries, are skipped. A group with only
        // one of the two keys passes, but ReadGroupOfKind has emptied the other value, so the
        // checks below catch it.
        if (!ReadGroupOfKind(group, {{"K_CFG", "cfgFileRelPathName", &configuration}, {"K_PCKCOND", "propertyName", &selectionProperty}}))
            continue;
        if (configuration.empty())
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing relative path and name of the temporary setup configuration file.");
            return extraction.Fail();
        }
        if (selectionProperty.empty())
        {
            LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing name of the property that controls selection.");
            return extraction.Fail();
        }
        // Checked before the path is joined to the extraction folder and handed to the runner.
        if (!CheckRelativePath(configuration, "a setup configuration file"))
            return extraction.Fail();

        const BWWString configurationPath = JoinPath(extractionFolder, configuration);
        // No target folder is passed, unlike in the installation path check, which fills that
        // argument for every package.
        const uint32_t code = ExecuteTask(runnerPath, configurationPath, runner.task, runner.logFile, std::nullopt, std::nullopt);
        // Stored before the code is tested, so that failures count in the reduction as well.
        results.push_back(code);
        // The package stays out of the list and its property is not set here, but the remaining
        // packages still get their turn.
        if (code != 0)
            continue;
        // The selection property is set at once for each package, so a later error does not take
        // back those already set.
        const uint32_t set = MsiApi::Current().SetProperty(action.Install(), selectionProperty.c_str(), MsiText("1").c_str());
        if (set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty failed with {} to enable package with configuration '{}'.", BWSTATUS(set),
                     configurationPath);
            return extraction.Fail();
        }
        // The comma goes in front of every name but the first, which leaves no empty piece at the
        // end when the list is split again.
        if (enabledCount > 0)
            enabledPackages += ',';
        enabledPackages += selectionProperty;
        ++enabledCount;
        Log("Package with configuration '{}' enabled.", configurationPath);
    }

    // The runner and the configurations are needed up to the last task, and nothing below reads
    // from the folder.
    extraction.Remove();

    if (const uint32_t set = SetProperty(action.Install(), "KVP_ENPCKS", enabledPackages); set != 0)
    {
        LogSetPropertyFailure(set, "MsiSetProperty failed with {} to save packages to install.");
        return Finish(SetupResult::Error);
    }
    // Counts only the enabled packages, so it is "0" when no task returned 0.
    if (const uint32_t set = SetProperty(action.Install(), "BWICA_PROP_NUMBER_OF_PACKAGES_TO_INSTALL", MsiText(std::to_string(enabledCount)));
        set != 0)
    {
        LogSetPropertyFailure(set, "MsiSetProperty failed with {} to save the number of packages to install.");
        return Finish(SetupResult::Error);
    }

    const uint32_t reduced = ProcessTaskResultList(results);
    Log("ProcessTaskResultList returned result {}.", reduced);
    if (reduced == SetupResult::Success)
    {
        Log("Task was successful for all packages, so the installation is continued.");
        return Finish(SetupResult::Success);
    }
    // Restart codes need a mode set in the installer session first, so they do not take the plain
    // return at the end.
    if (reduced == SetupResult::RestartToContinue || reduced == SetupResult::RestartToComplete)
        return FinishForRestart(action.Install(), reduced);
    Log("Task failed for one of the packages, so we request to abort setup.");
    return Finish(reduced);
}
} // namespace
} // namespace bwica

BWICA_EXPORT CaSelectPackagesToInstall(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaSelectPackagesToInstall, bwica::SelectPackagesToInstall);
}
