/*
 * Turns the key/value groups of a custom action into checked parameters and into the list of files
 * to extract. Callers register the runner's keys on their own reader, read the groups and then
 * validate the result before CollectBinaries puts the runner into the list. Groups of different
 * kinds lie mixed in the same vector, so each pass tries every group and passes over those that do
 * not fit. Missing values are logged and reported through return values, and the caller decides
 * how the action ends.
 */
#include "TaskActionParameters.h"

#include "GroupPasses.h"
#include "InstallerLog.h"
#include "RelativePaths.h"

using brenwick::BWWString;

namespace bwica
{
bool Present(const BWWString& value, const char* message)
{
    if (value.empty())
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, message);
    return !value.empty();
}

// OtherKind is no error: the caller goes on with the next group. The two flags are separate
// because K_RESNAME may be accepted without being demanded.
PackageGroupRead ReadPackageGroup(const ParameterGroup& group, bool withResultName, bool resultRequired,
                                  PackageGroup& package)
{
    package.resultName.clear();
    // Both lists name the same four keys; only the first also reads K_RESNAME. Clearing resultName
    // beforehand keeps a name from an earlier use of the same object out of the checks below.
    const bool ofKind = withResultName
                            ? ReadGroupOfKind(group, {{"K_CFGNAME", "cfgFileName", &package.configurationName},
                                                      {"K_PCKCOND", "pckCondition", &package.selectionProperty},
                                                      {"K_PCK_RPATH", "pckRelPath", &package.packagePath},
                                                      {"K_PCK_TMPRPATH", "pckTmpRelPath", &package.temporaryPath},
                                                      {"K_RESNAME", "resultFileName", &package.resultName}})
                            : ReadGroupOfKind(group, {{"K_CFGNAME", "cfgFileName", &package.configurationName},
                                                      {"K_PCKCOND", "pckCondition", &package.selectionProperty},
                                                      {"K_PCK_RPATH", "pckRelPath", &package.packagePath},
                                                      {"K_PCK_TMPRPATH", "pckTmpRelPath", &package.temporaryPath}});
    if (!ofKind)
        return PackageGroupRead::OtherKind;

    // The chain stops at its first failing check, so one bad group logs one missing value. The
    // presence checks come first, and an empty resultName that gets past them is a legal absence,
    // which is why its path check is skipped.
    const bool usable =
        Present(package.packagePath, "Missing relative package path.") &&
        Present(package.temporaryPath, "Missing temporary, relative package path.") &&
        Present(package.configurationName, "Missing name of setup configuration file.") &&
        (!resultRequired ||
         Present(package.resultName, "Missing name of setup result file, because previous results should be handled.")) &&
        Present(package.selectionProperty,
                "Missing name of the property that contains information whether the package is enabled or disabled.") &&
        CheckRelativePath(package.packagePath, "a package") &&
        CheckRelativePath(package.temporaryPath, "a package's temporary folder") &&
        CheckRelativePath(package.configurationName, "a setup configuration file") &&
        (package.resultName.empty() || CheckRelativePath(package.resultName, "a setup result file"));
    return usable ? PackageGroupRead::Usable : PackageGroupRead::Invalid;
}

ParameterReader& RunnerKeys(ParameterReader& reader, RunnerParameters& runner)
{
    // Nothing is read yet: the returned reader lets the caller append its own keys and then call
    // Read. The digest is not among these keys, so an action that needs it registers K_FNXSHA256
    // itself.
    return reader.Key("K_FNXBID", "bwfenrixBinaryId", runner.binaryId)
        .Key("K_FNXNAME", "bwfenrixFileName", runner.fileName)
        .Key("K_LOG", "bwfenrixLogFilePathAndName", runner.logFile)
        .Key("K_MSI", "msiFilePathAndName", runner.msiPath)
        .Key("K_TASK", "task", runner.task);
}

bool CheckRunnerParameters(RunnerParameters& runner)
{
    runner.msiPath = BackslashPath(runner.msiPath);
    // The path check comes last, so it sees only a name that is not empty.
    return Present(runner.fileName, "Missing name of the BW-Fenrix executable.") &&
           Present(runner.binaryId, "Missing binary ID of the BW-Fenrix executable.") &&
           Present(runner.logFile, "Missing path and name of the BW-Fenrix log file.") &&
           Present(runner.task, "Missing task name.") && CheckRelativePath(runner.fileName, "the BW-Fenrix executable");
}

bool CollectBinaries(const std::vector<ParameterGroup>& groups, const RunnerParameters& runner,
                     const std::optional<std::vector<BWWString>>& enabledPackages, BinaryList& binaries)
{
    binaries.clear();
    // With the runner entered first, the duplicate check below also turns away a group that reuses
    // the runner's ID. Its file name is not checked here, so CheckRunnerParameters has to come
    // first.
    binaries.emplace(runner.binaryId, runner.fileName);
    for (const ParameterGroup& group : groups)
    {
        BWWString binaryId;
        BWWString destination;
        BWWString package;
        const bool complete =
            enabledPackages ? ReadGroupOfKind(group, {{"K_BIN_DST", "binaryDstRelPathAndName", &destination},
                                                      {"K_BIN_ID", "binaryId", &binaryId},
                                                      {"K_PCKCOND", "pckCondition", &package}})
                            : ReadGroupOfKind(group, {{"K_BIN_DST", "binaryDstRelPathAndName", &destination},
                                                      {"K_BIN_ID", "binaryId", &binaryId}});
        if (!complete)
            continue;
        // This comes before the package filter, so an incomplete group fails the pass even if its
        // package is disabled.
        if (!Present(binaryId, "Missing binary ID for BW-Fenrix configuration file.") ||
            !Present(destination, "Missing relative extraction path for BW-Fenrix configuration file."))
            return false;
        // Filtering before the duplicate check lets two packages use the same binary ID as long as
        // only one of them is enabled; with both enabled the second group is an error.
        if (enabledPackages && !package.empty() && !IsEnabledPackage(*enabledPackages, package))
        {
            Log("Ignoring binary '{}'.", destination);
            continue;
        }
        if (binaries.count(binaryId) != 0)
        {
            LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "More than one binary with ID = '{}' detected.", binaryId);
            return false;
        }
        if (!CheckRelativePath(destination, "a BW-Fenrix configuration file"))
            return false;
        binaries.emplace(binaryId, destination);
    }
    return true;
}
} // namespace bwica
